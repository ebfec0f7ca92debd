#pragma once
// Outcome of every call of the sound library.

namespace soundlib
{
// kOk is the only success; every other value names why a call did nothing.
enum Result : int
{
    kOk = 0,
    kErrInvalidParam,       // null out pointer, channel count out of range, NaN volume, ...
    kErrInvalidHandle,      // null handle, or a channel that ended, was stopped, was reused
                            // by a later PlaySound or outlived its system
    kErrNotInitialized,     // system call before a successful Init
    kErrAlreadyInitialized, // Init twice, or while another system holds the audio device
    kErrOutput,             // the audio device could not be opened
    kErrFileNotFound,       // the sound file could not be opened
    kErrFormat,             // the file was opened but could not be decoded
    kErrChannelsExhausted,  // every channel is busy; nothing was stolen
    kErrMemory,             // out of memory
};
} // namespace soundlib
