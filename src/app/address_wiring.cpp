/*
 * Builds the address panel into the fill-in panel's host, with its fields taken from the fill-in
 * panel, adds the show/hide switch button to the offset row, and starts the hand-over poll on the
 * window's data folder.
 */
#include "app/address_wiring.h"

#include <QDir>
#include <QLayout>
#include <QPushButton>

#include "address/ui/address_panel.h"
#include "app/appinfo.h"
#include "app/frmmain.h"
#include "widgets/fillin_panel.h"

namespace op::app {

AddressPanel *wireAddressRecognition(TFrmMain &window, FillInPanel &panel) {
  // The lambda captures the fill-in panel by reference, so its fields are read at recognition time
  // and it must outlive the address panel.
  auto *address = new AddressPanel([&panel] { return panel.fields(); }, panel.addressPanelHost());
  panel.addressPanelHost()->layout()->addWidget(address);

  QWidget *switchHost = panel.offsetRow().addressSwitchHost;
  auto *button = new QPushButton(switchHost);
  button->setObjectName(QStringLiteral("addressPanelSwitch"));
  switchHost->layout()->addWidget(button);
  // The switch is parented to the address panel and reads and writes the config file in the data
  // folder.
  new AddressPanelSwitch(button, panel.addressPanelHost(), QDir(window.dataDir()).filePath(kConfigFile), address);

  // The poll parents itself to the address panel, so it needs no owner here.
  new AddressHandOverPoll(*address, window.dataDir(), &window);
  return address;
}

}  // namespace op::app
