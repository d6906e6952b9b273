/*
 * Holds a picture as 32-bit RGB pixels, whatever format it was read from. Loading goes from cheap
 * checks to costly ones: the kind of file, the length its header implies, the stated size, then
 * decoding. The held image is replaced only after the last of them, so a failed load changes
 * nothing.
 */
#include "platform/gdi/bitmap.h"

#include "platform/core/hostfile.h"

#include <QFile>
#include <QImageReader>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {

// Larger than any screen of ours; keeps a hostile header from claiming gigabytes.
constexpr int kMaxPictureSide = 8192;
constexpr int kMaxPictureMegabytes = 256;

// Needs at + 4 bytes in the array. The highest byte is taken first: 36 04 00 00 (hex) gives 0x436,
// or 1078.
uint32_t littleEndian32(const QByteArray& bytes, int at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Qt's reader fills in the rows an uncompressed bitmap file lacks; such a file is cut off
// and is refused here.
bool isCutOffBitmapFile(QFile& file)
{
    // Peeking leaves the read position at the start, where the image reader must find the header.
    const QByteArray header = file.peek(34);
    if (header.size() < 34 || !header.startsWith("BM"))
        return false;
    const uint32_t pixelsAt = littleEndian32(header, 10);
    const int64_t width = static_cast<int32_t>(littleEndian32(header, 18));
    // A negative height marks rows stored top-down, hence the signed cast here and std::abs below.
    const int64_t height = static_cast<int32_t>(littleEndian32(header, 22));
    const int64_t bitsPerPixel = static_cast<uint8_t>(header[28]) | (static_cast<uint8_t>(header[29]) << 8);
    const uint32_t compression = littleEndian32(header, 30);
    constexpr uint32_t kUncompressed = 0, kBitFields = 3;
    if (compression != kUncompressed && compression != kBitFields)
        return false;
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 * 4 = 12
    // bytes.
    const int64_t rowBytes = (std::abs(width) * bitsPerPixel + 31) / 32 * 4;
    return file.size() < int64_t(pixelsAt) + rowBytes * std::abs(height);
}

} // namespace

Bitmap::Bitmap(int width, int height)
{
    SetSize(width, height);
}

Bitmap::Bitmap(const QImage& image)
    : mImage(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32))
{
}

bool Bitmap::LoadFromFile(const QString& path)
{
    const Expected<int> opened = OpenRegularFile(path, O_RDONLY, LinkRule::Follow);
    if (!opened)
        return false;
    const int fd = *opened;
    QFile file;
    // Once open succeeds, file owns the descriptor and closes it on every return.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    if (isCutOffBitmapFile(file))
        return false;
    QImageReader reader(&file);
    reader.setAllocationLimit(kMaxPictureMegabytes);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    mImage = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

void Bitmap::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        mImage = QImage();
        return;
    }
    mImage = QImage(width, height, QImage::Format_RGB32);
    mImage.fill(ColorToQRgb(clWhite));
}

TColor Bitmap::Pixel(int x, int y) const
{
    // No stored pixel reads as -1, since QRgbToColor yields 0 to 0xFFFFFF.
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return -1;
    return QRgbToColor(mImage.pixel(x, y));
}

void Bitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    mImage.setPixel(x, y, ColorToQRgb(color));
}

} // namespace plat
