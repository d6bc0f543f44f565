/*
 * Loads a pointer from a .cur or .ico file. Qt's image reader decodes the picture, while a second
 * read of the file's header supplies the hot spot. The centre (-1, -1) is used when the file is
 * not a cursor, is too short, or names a spot outside the image.
 */
#include "shell/cursor_file.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace tallyquill {
namespace {

struct HotSpot {
    int x = -1;  // -1: the centre of the image
    int y = -1;
};

quint16 ReadLittleEndian16(const QByteArray& bytes, int offset) {
    return static_cast<quint16>(static_cast<quint8>(bytes[offset]) | static_cast<quint8>(bytes[offset + 1])
                                                                         << 8);
}

// A cursor file's first directory entry keeps the hot spot where an icon
// keeps its planes and bit count.
HotSpot ReadHotSpot(const QString& path, const QSize& imageSize) {
    // Six bytes of file header and one 16-byte directory entry; the type sits at offset 2 and the
    // hot spot's x and y at 10 and 12, little-endian.
    constexpr int kHeaderSize = 6 + 16;
    constexpr quint16 kCursorType = 2;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || ReadLittleEndian16(header, 2) != kCursorType) return {};
    const int x = ReadLittleEndian16(header, 10);
    const int y = ReadLittleEndian16(header, 12);
    // The values are unsigned, so only a spot past the right or bottom edge can be out of range.
    if (x >= imageSize.width() || y >= imageSize.height()) return {};
    return {x, y};
}

}  // namespace

std::optional<QCursor> LoadCursorFile(const QString& path) {
    QImageReader reader(path, "ico");
    // The content, not the "ico" hint, picks the decoder, so a .cur file is read as well.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    const HotSpot hotSpot = ReadHotSpot(path, image.size());
    return QCursor(QPixmap::fromImage(image), hotSpot.x, hotSpot.y);
}

}  // namespace tallyquill
