#pragma once
// Writes mono samples as an Ogg Vorbis file.
#include <string>
#include <vector>

// `samples` in -1..1 at `sampleRate`; `quality` is libvorbis' VBR quality
// (-0.1 smallest .. 1 best). The stream serial is fixed, so the same samples
// give the same bytes. False when encoding or writing failed.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    float quality);
