#pragma once

namespace op {
class AddressPanel;
class FillInPanel;
}  // namespace op

namespace op::app {

class TFrmMain;

// The address panel in the fill-in area's place for it, its switch at the right end of the offset row, and the
// poll of the hand-over files in the data folder. Everything belongs to the fill-in panel.
AddressPanel *wireAddressRecognition(TFrmMain &window, FillInPanel &panel);

}  // namespace op::app
