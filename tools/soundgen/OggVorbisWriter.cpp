/*
 * Encodes mono float samples to an Ogg Vorbis file through libvorbis and libogg. The encoder is
 * set up first, then the file is opened, the headers are written, the samples go in by chunks and
 * an empty call ends the stream. Samples become blocks, blocks become packets and packets become
 * pages, and pages are what reaches the file. All steps share one encoder state, so their order is
 * fixed, and the first failure ends the work with false.
 */
#include "OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

namespace
{
struct FileCloser
{
    // Not called for a null pointer, so a failed fopen needs no special case. The result of fclose
    // is lost here, which is why the writer flushes first.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The page points into the stream's own buffers, so it has to be written before the stream is used
// again. A short write counts as failure.
bool WritePage(std::FILE* file, const ogg_page& page)
{
    const auto headerSize = static_cast<std::size_t>(page.header_len);
    const auto bodySize = static_cast<std::size_t>(page.body_len);
    return std::fwrite(page.header, 1, headerSize, file) == headerSize &&
           std::fwrite(page.body, 1, bodySize, file) == bodySize;
}

// libvorbis' encoder state, cleared in the reverse order of its set-up.
class Encoder
{
public:
    Encoder(int sampleRate, float quality)
    {
        vorbis_info_init(&mInfo);
        // One channel; a non-zero result means that libvorbis refused the rate or the quality.
        mReady = vorbis_encode_init_vbr(&mInfo, 1, sampleRate, quality) == 0;
        // Set up even after a refusal, because the destructor clears the comment and the info in
        // either case.
        vorbis_comment_init(&mComment);
        vorbis_comment_add_tag(&mComment, "ENCODER", "halvenor soundgen");
        if (!mReady)
            return;
        vorbis_analysis_init(&mDsp, &mInfo);
        vorbis_block_init(&mDsp, &mBlock);
        ogg_stream_init(&mStream, kSerial);
    }
    ~Encoder()
    {
        // These three were set up only if the encoder became ready.
        if (mReady)
        {
            ogg_stream_clear(&mStream);
            vorbis_block_clear(&mBlock);
            vorbis_dsp_clear(&mDsp);
        }
        vorbis_comment_clear(&mComment);
        vorbis_info_clear(&mInfo);
    }
    // The libvorbis structs hold pointers to each other, so a copy would point into the original.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Ready() const { return mReady; }

    // The three header packets, each header page flushed on its own.
    bool WriteHeaders(std::FILE* file)
    {
        ogg_packet identification;
        ogg_packet comment;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&mDsp, &mComment, &identification, &comment, &codebooks);
        ogg_stream_packetin(&mStream, &identification);
        ogg_stream_packetin(&mStream, &comment);
        ogg_stream_packetin(&mStream, &codebooks);
        ogg_page page;
        // Flushing forces out pages that are not yet full, so the audio data starts on a fresh
        // page, as Vorbis in Ogg requires.
        while (ogg_stream_flush(&mStream, &page) != 0)
            if (!WritePage(file, page))
                return false;
        return true;
    }

    // Hands `count` samples to the encoder (0 ends the stream) and writes
    // every page that is complete.
    bool Encode(std::FILE* file, const float* samples, int count)
    {
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&mDsp, count);
            for (int i = 0; i < count; ++i)
                buffer[0][i] = samples[i];
        }
        // A count of 0 tells libvorbis that the input has ended, so it releases the samples it
        // still holds.
        vorbis_analysis_wrote(&mDsp, count);
        // One call may complete no block or several, as libvorbis gathers samples until a block is
        // full.
        while (vorbis_analysis_blockout(&mDsp, &mBlock) == 1)
        {
            // No packet is taken here, because the bitrate calls below hand it out.
            vorbis_analysis(&mBlock, nullptr);
            vorbis_bitrate_addblock(&mBlock);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&mDsp, &packet) == 1)
            {
                ogg_stream_packetin(&mStream, &packet);
                ogg_page page;
                // Gives a page only once enough data has gathered; the packet that ends the stream
                // forces out the rest.
                while (ogg_stream_pageout(&mStream, &page) != 0)
                    if (!WritePage(file, page))
                        return false;
            }
        }
        return true;
    }

private:
    static constexpr int kSerial = 0x48616C76; // fixed: reproducible files

    vorbis_info mInfo{};
    vorbis_comment mComment{};
    vorbis_dsp_state mDsp{};
    vorbis_block mBlock{};
    ogg_stream_state mStream{};
    bool mReady = false;
};
} // namespace

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    float quality)
{
    Encoder encoder(sampleRate, quality);
    // Checked before the file is opened, so refused settings leave an existing file untouched.
    if (!encoder.Ready())
        return false;
    File file(std::fopen(path.c_str(), "wb"));
    if (file == nullptr || !encoder.WriteHeaders(file.get()))
        return false;
    constexpr int kChunk = 1024;
    const int total = static_cast<int>(samples.size());
    for (int start = 0; start < total; start += kChunk)
    {
        // The last chunk takes what is left: 2500 samples go in as 1024, 1024 and 452.
        const int count = total - start < kChunk ? total - start : kChunk;
        if (!encoder.Encode(file.get(), samples.data() + start, count))
            return false;
    }
    // Needed even for empty input, since it ends the stream. The flush brings out write errors
    // while they can still be returned.
    return encoder.Encode(file.get(), nullptr, 0) && std::fflush(file.get()) == 0;
}
