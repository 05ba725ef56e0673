#pragma once
// The game's tuning values (game time, score multiplier, the villain's move
// interval, board size) with built-in defaults that the user defaults may
// override, and the service addresses of the "quorvane" property list among
// the bundle's resources. A missing tuning value is written back with its
// default on first read. Shared instance; values are read afresh every time.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quorvane {

class QuorvaneConfiguration {
public:
    static constexpr const char* GameTimeKey = "_game_time_";
    static constexpr const char* ScoreMultiplierKey = "_score_multiplier_";
    static constexpr const char* ScoreToSizeKey = "_score_to_size_";
    static constexpr const char* RuveduzMoveEveryKey = "_ruveduz_move_every_";
    static constexpr const char* LastFewSecondsKey = "_last_few_seconds_";
    static constexpr const char* MaxLivesKey = "_max_lives_";

    static constexpr int DefaultGameTime = 71;
    static constexpr int DefaultScoreMultiplier = 25;
    static constexpr int DefaultScoreToSize = 7; // hundredths
    static constexpr int DefaultRuveduzMoveEvery = 2;
    static constexpr int DefaultLastFewSeconds = 3;
    static constexpr int DefaultMaxLives = 4;
    static constexpr int RuveduzWaitTime = 5;
    static constexpr int TabletGridSize = 6;
    static constexpr int PhoneGridSize = 4;

    static constexpr const char* SettingsResourceName = "quorvane";
    static constexpr const char* SettingsResourceType = "plist";
    static constexpr const char* ApiUrlKey = "api_prod";
    static constexpr const char* LogsUrlKey = "logs_url";
    static constexpr const char* StudentInfoUrlKey = "student_info_url";
    static constexpr const char* LoginUrlKey = "login_url";

    static QuorvaneConfiguration& getSharedInstance();

    // (Re)reads the property list into `settings` when the file exists.
    void initialize();
    // The base address; re-reads the property list first.
    std::optional<std::string> getApiUrl();
    std::optional<std::string> postLogsUrl();
    std::optional<std::string> getLoginUrl();
    // The base address, the path and the login in lower case.
    std::optional<std::string> getStudentInformationUrl(const std::string& login);

    // The stored integer; the default is stored first when the key is absent.
    int getInt(const std::string& key, int defaultValue);
    // Stores and synchronises at once.
    void setInt(int value, const std::string& key);

    int gameTime();
    void setGameTime(int value);
    int scoreMultiplier();
    void setScoreMultiplier(int value);
    // Stored in hundredths: 7 reads as 0.07.
    float scoreToSize();
    // Takes hundredths; the fraction is dropped.
    void setScoreToSize(double hundredths);
    int ruveduzMoveEvery();
    void setRuveduzMoveEvery(int value);
    int lastFewSeconds();
    void setLastFewSeconds(int value);
    int maxLives();
    void setMaxLives(int value);

    int ruveduzWaitTime() const { return RuveduzWaitTime; }
    // Board rows: 6 on a tablet, 4 on a phone.
    int gridSize() const;

    const std::map<std::string, std::string>& settings() const { return settingsValues; }

private:
    std::optional<std::string> addressFor(const std::string& pathKey);

    std::map<std::string, std::string> settingsValues;
};

} // namespace quorvane
