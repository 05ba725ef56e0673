#pragma once
// Per-profile switches and numbers in the user defaults (the music, sound
// and mute-switch flags of the audio settings), temporary file names in the
// documents folder and a process-wide activity counter. Class operations only.
#include <string>

namespace quorvane {

class SysHelper {
public:
    static constexpr const char* AudioKeyPrefix = "audio_";
    static constexpr const char* AudioKeySuffix = "_status";
    static constexpr const char* AudioOn = "yes";
    static constexpr const char* AudioOff = "no";
    static constexpr const char* TemporaryFilePrefix = "~Quorvane";

    // "audio_<profile>_status"; profiles in use: "music", "sound", "soundSwitch".
    static std::string audioKeyFor(const std::string& profile);
    // On when "yes" is stored and when nothing is.
    static bool isAudioEnabled(const std::string& profile);
    static void setAudioEnabled(const std::string& profile, bool enabled);

    // 0 when nothing is stored.
    static int getIntProfileValue(const std::string& key);
    // Stored as decimal text and synchronised.
    static void setIntProfileValue(const std::string& key, int value);

    // The first "~Quorvane<n>-<name>" in the documents folder, n from 0, under
    // which no file exists. Nothing is created.
    static std::string composeTmpFileName(const std::string& name);

    static bool hd() { return true; }
    static void setTotalActivities(int total);
    static int totalActivities();
};

} // namespace quorvane
