/*
 * Fills an AdSettings from the "ads" object of the settings JSON, starting from the defaults in
 * the struct. Read walks the sections and hands each key to a Reader, whose methods write to their
 * out argument only when the key is present and its value acceptable. So one bad value costs a
 * warning and keeps its own default, while the rest is still read. The dotted path passed along
 * with each object serves only the warnings.
 */
#include "engine/services/ads/AdSettings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/SettingsFile.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

using Json = nlohmann::json;

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    void Text(const Json& object, const char* key, const std::string& where, std::string& out) const {
        if (const Json* v = Find(object, key)) {
            if (v->is_string()) {
                out = v->get<std::string>();
            } else {
                Wrong(where, key, "a text");
            }
        }
    }
    // The limits are inclusive and nothing is clamped: 3600 is taken, 3601 is warned about and
    // ignored. The check is made on the double, before the value is narrowed to float.
    void Number(const Json& object, const char* key, const std::string& where, float& out) const {
        if (const Json* v = Find(object, key)) {
            if (v->is_number() && v->get<double>() >= 0.0 && v->get<double>() <= 3600.0) {
                out = v->get<float>();
            } else {
                Wrong(where, key, "a number of seconds from 0 to 3600");
            }
        }
    }
    // The type of out picks the overload, so rewardAmount, a double, is not held to the range for
    // seconds.
    void Number(const Json& object, const char* key, const std::string& where, double& out) const {
        if (const Json* v = Find(object, key)) {
            if (v->is_number()) {
                out = v->get<double>();
            } else {
                Wrong(where, key, "a number");
            }
        }
    }
    void Flag(const Json& object, const char* key, const std::string& where, bool& out) const {
        if (const Json* v = Find(object, key)) {
            if (v->is_boolean()) {
                out = v->get<bool>();
            } else {
                Wrong(where, key, "true or false");
            }
        }
    }
    void Format(const Json& object, const char* key, const std::string& where, AdSettings::Format& out) const {
        const Json* v = Find(object, key);
        if (!v) return;
        if (!v->is_object()) {
            Wrong(where, key, "an object");
            return;
        }
        // Warnings from inside name the full path: "ads.primary" and "banner" give
        // "ads.primary.banner", then ".loadSeconds". Keys left out keep what out already held, so
        // a banner object with only "fill" still loads in 0.5 seconds.
        const std::string inner = where + "." + key;
        Number(*v, "loadSeconds", inner, out.loadSeconds);
        Flag(*v, "fill", inner, out.fill);
        Flag(*v, "showFails", inner, out.showFails);
    }
    // Null tells the caller to skip the section, whether the key is missing, which is silent, or
    // holds something other than an object, which is logged. The pointer looks into the caller's
    // document and lasts only as long as that does.
    const Json* Object(const Json& object, const char* key, const std::string& where) const {
        const Json* v = Find(object, key);
        if (v && !v->is_object()) {
            Wrong(where, key, "an object");
            return nullptr;
        }
        return v;
    }

private:
    // A key set to JSON null is found, so it is warned about as the wrong kind and not taken as
    // missing.
    static const Json* Find(const Json& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    void Wrong(const std::string& where, const char* key, const char* expected) const {
        Debug::LogWarning("Ad settings: ", file_, ": ", where, ".", key, " is not ", expected, "; the default stays");
    }

    std::string file_;
};

}  // namespace

AdSettings AdSettings::Read(const ContentPaths& paths) {
    AdSettings settings;
    // A content folder without settings has no identifiers, so no ad fills.
    const std::optional<Json> read = SettingsFile::Read(paths, "Ad settings", true);
    if (!read) return settings;
    const Json& json = *read;
    const Reader r(paths.Display(paths.Find("settings.json")));
    const Json* ads = r.Object(json, "ads", "settings");
    if (!ads) return settings;
    r.Number(*ads, "videoSeconds", "ads", settings.videoSeconds);
    r.Number(*ads, "endCardSeconds", "ads", settings.endCardSeconds);
    r.Number(*ads, "interstitialSeconds", "ads", settings.interstitialSeconds);
    // Each section is optional by itself: without "primary" its identifiers stay empty while
    // "second" is still read.
    if (const Json* p = r.Object(*ads, "primary", "ads")) {
        Primary& o = settings.primary;
        r.Text(*p, "bannerId", "ads.primary", o.bannerId);
        r.Text(*p, "interstitialId", "ads.primary", o.interstitialId);
        r.Text(*p, "rewardedId", "ads.primary", o.rewardedId);
        r.Number(*p, "initSeconds", "ads.primary", o.initSeconds);
        r.Format(*p, "banner", "ads.primary", o.banner);
        r.Format(*p, "interstitial", "ads.primary", o.interstitial);
        r.Format(*p, "rewarded", "ads.primary", o.rewarded);
        r.Text(*p, "rewardType", "ads.primary", o.rewardType);
        r.Number(*p, "rewardAmount", "ads.primary", o.rewardAmount);
    }
    if (const Json* s = r.Object(*ads, "second", "ads")) {
        Second& o = settings.second;
        r.Text(*s, "gameId", "ads.second", o.gameId);
        r.Text(*s, "rewardedPlacement", "ads.second", o.rewardedPlacement);
        r.Text(*s, "interstitialPlacement", "ads.second", o.interstitialPlacement);
        r.Text(*s, "bannerPlacement", "ads.second", o.bannerPlacement);
        r.Number(*s, "initSeconds", "ads.second", o.initSeconds);
        r.Format(*s, "rewarded", "ads.second", o.rewarded);
        r.Format(*s, "interstitial", "ads.second", o.interstitial);
    }
    return settings;
}

}  // namespace engine
