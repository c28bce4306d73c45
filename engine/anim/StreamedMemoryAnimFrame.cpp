/*
 * Makes one frame's block available from the image in memory: it checks the block against the
 * header's size limit and the image's bounds, then passes SetFrameData either a pointer into the
 * image or the inflated frame buffer.
 */
#include "engine/anim/StreamedMemoryAnimFrame.h"

#include "engine/files/ByteReader.h"
#include "engine/anim/TileAnimData.h"

namespace mw {

bool StreamedMemoryAnimFrame::LoadToBuffer(std::uint16_t sequence, std::uint16_t frame) {
    const AnimFile::FrameEntry* entry = m_Data.GetFrameEntry(sequence, frame);
    if (!entry) return false;
    const AnimFile::Header& h = m_Data.GetHeader();
    if (entry->size > h.maxStoredFrameSize)
        return Refuse(entry, TileAnimData::eBlameAnim, "larger than the largest stored block");
    ByteReader image(m_Data.GetTexData(), m_Data.GetTexDataSize());
    if (!image.Has(entry->offset, entry->size))
        return Refuse(entry, TileAnimData::eBlameTexAsAnimSays, "outside the data");
    const unsigned char* source = m_Data.GetTexData() + entry->offset;
    if (!TADTexFormat::IsCompressed(h.format)) {
        // The image starts on a 16-byte boundary of the file, so the block's offset is its
        // distance from one.
        SetFrameData(source, entry->size, entry->offset, entry->offset);
        return true;
    }
    // Comes before Inflate writes over FrameBuffer(), since a stream that fails halfway may leave
    // it partly written.
    InvalidateBuffer();
    std::size_t length = 0;
    const int result = m_Data.Inflate(source, entry->size, FrameBuffer(), m_Data.GetFrameBufferSize(), &length);
    if (result != 0) return Refuse(entry, TileAnimData::eBlameTexAsAnimSays, "uncompress failed", result);
    // Inflated bytes start at the buffer's own beginning, hence the distance of 0.
    SetFrameData(FrameBuffer(), static_cast<std::uint32_t>(length), 0, entry->offset);
    return true;
}

} // namespace mw
