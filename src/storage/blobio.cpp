/*
 * Moves raw bytes into and out of Firebird blobs through the attachment and transaction of a
 * Database. writeBlob creates a blob, writes it in pieces of at most SegmentSize bytes and returns
 * the new blob id. readBlob opens a blob by id, sizes the buffer from the engine's reported length
 * and appends segments until the engine stops returning data. Both run their engine calls inside
 * fb::guarded and end with close followed by forget.
 */
#include "storage/blobio.h"

#include "storage/database.h"
#include "storage/fbapi.h"

namespace op {

namespace {

constexpr unsigned SegmentSize = 32768;

// The blob's length as the engine reports it, for reserving the buffer once; 0 when unknown.
ISC_LONG totalLength(Firebird::IBlob *blob, fb::Status &status) {
  const unsigned char item = isc_info_blob_total_length;
  unsigned char answer[16] = {};
  blob->getInfo(&status, 1, &item, sizeof answer, answer);
  // Any other first byte, such as a reply that did not carry the item, leaves the reservation at
  // 0.
  if (answer[0] != isc_info_blob_total_length) return 0;
  // Item, 2-byte length, then the value; both little-endian.
  const unsigned size = std::min(4u, unsigned(answer[1]) | (unsigned(answer[2]) << 8));
  ISC_LONG length = 0;
  // A reported size of 4 reads answer[3..6] low byte first; sizes above 4 are cut to 4 so the
  // shift never passes 24 bits.
  for (unsigned i = 0; i < size; ++i) length |= ISC_LONG(answer[3 + i]) << (8 * i);
  return length;
}

}  // namespace

ISC_QUAD writeBlob(Database &database, const QByteArray &bytes) {
  fb::Status status;
  ISC_QUAD id{};
  fb::Ref<Firebird::IBlob> blob;
  fb::guarded([&] {
    blob.reset(database.attachment()->createBlob(&status, database.transaction(), &id, 0, nullptr));
    for (qsizetype done = 0; done < bytes.size(); done += SegmentSize) {
      // The last piece takes the remainder: 70000 bytes go out as 32768, 32768 and 4464.
      const unsigned length = unsigned(std::min<qsizetype>(SegmentSize, bytes.size() - done));
      blob->putSegment(&status, length, bytes.constData() + done);
    }
    blob->close(&status);  // closing also releases the interface
    // forget drops the Ref's hold without a second release, since close already released the
    // interface.
    blob.forget();
  });
  return id;
}

QByteArray readBlob(Database &database, ISC_QUAD id) {
  fb::Status status;
  QByteArray bytes;
  fb::Ref<Firebird::IBlob> blob;
  fb::guarded([&] {
    blob.reset(database.attachment()->openBlob(&status, database.transaction(), &id, 0, nullptr));
    bytes.reserve(qsizetype(totalLength(blob.get(), status)));
    char buffer[SegmentSize];  // segment lengths are 16-bit
    for (;;) {
      unsigned length = 0;
      const int result = blob->getSegment(&status, sizeof buffer, buffer, &length);
      // RESULT_SEGMENT means the buffer held only part of a longer segment, so its bytes are kept
      // and reading goes on; any other result ends the loop.
      if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) break;
      bytes.append(buffer, length);
    }
    blob->close(&status);
    blob.forget();
  });
  return bytes;
}

}  // namespace op
