// The window's saved geometry from the settings file, as the next start reads it: base64
// text that may have been edited or damaged. A block that reads as a geometry has a valid
// normal rectangle; a geometry that Qt itself wrote reads back as it was.
#include "fuzzsupport.h"

#include "settings/savedgeometry.h"

#include <QDataStream>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silence_qt_messages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = input_bytes(data, size);
    for (const QByteArray &block : {input, QByteArray::fromBase64(input)}) {
        if (const std::optional<QRect> normal = saved_normal_geometry(block))
            FUZZ_CHECK(normal->isValid());
    }
    // A block laid out as Qt writes one, with rectangles taken from the input.
    if (size >= 16) {
        const auto *v = reinterpret_cast<const qint16 *>(data);
        const QRect frame(v[0], v[1], v[2], v[3]);
        const QRect normal(v[4], v[5], v[6], v[7]);
        QByteArray block;
        QDataStream out(&block, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << normal;
        const std::optional<QRect> read = saved_normal_geometry(block);
        FUZZ_CHECK(read.has_value() == normal.isValid());
        if (read)
            FUZZ_CHECK(*read == normal);
    }
    return 0;
}
