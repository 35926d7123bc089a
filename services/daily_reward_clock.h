#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/field_list.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/text/date_time.h"
#include "engine/text/format.h"

namespace commando {

// The clock and the one instance of a reward component type T: the clock starts from the device's
// local time and runs on with unscaled frame time, so it keeps going while the game is paused.
template <class T>
class DailyRewardsCore : public engine::Component {
public:
    bool isSingleton = true;  // the object survives scene loads; a second instance destroys its object
    std::string errorMessage;
    bool isErrorConnect = false;  // the device clock never fails
    engine::DateTime now;
    engine::Event<bool, std::string> onInitialize;  // (error, message), once the clock is set
    bool isInitialized = false;

    // The registered instance of T, for the whole app run.
    static engine::Ref<T> instance;

    void onCreated() override {
        if (isSingleton) engine::dontDestroyOnLoad(gameObject());
        if (!instance) {
            instance = static_cast<T&>(*this);
        } else {
            engine::destroy(gameObject());
        }
    }

    void onApplicationPause(bool paused) override {
        if (!paused) RefreshTime();
    }

    void InitializeDate() {
        now = engine::DateTime::localNow();
        isInitialized = true;
    }
    void RefreshTime() { now = engine::DateTime::localNow(); }
    void TickTime() {
        if (isInitialized) now += engine::TimeSpan::fromSeconds(engine::Time::unscaledDeltaTime());
    }
    // "07:05:09": the span's hours (0 to 23), minutes and seconds.
    static std::string GetFormattedTime(engine::TimeSpan span) {
        return engine::clockText(span.hours(), span.minutes(), span.seconds());
    }

protected:
    // Whether this object is the registered instance (a second one is on its way out).
    bool registered() const { return instance.get() == this; }

    void listCoreFields(engine::FieldList& fields) {
        COMMANDO_FIELD(fields, isSingleton);
        COMMANDO_FIELD(fields, errorMessage);
        COMMANDO_FIELD(fields, isErrorConnect);
        addDateTime(fields, "now", now);
        fields.addReadOnly("onInitialize",
                           [this] { return engine::decimal(onInitialize.subscriberCount()) + " subscribers"; });
        COMMANDO_FIELD(fields, isInitialized);
    }
    void listCoreOperations(engine::FieldList& fields) {
        fields.addOperation("InitializeDate", [this] { InitializeDate(); });
        fields.addOperation("RefreshTime", [this] { RefreshTime(); });
        fields.addOperation("TickTime", [this] { TickTime(); });
    }
    static void addDateTime(engine::FieldList& fields, std::string_view name, engine::DateTime& field) {
        fields.addCustom(
            name, [&field] { return field.roundTripText(); },
            [&field](std::string_view text) {
                auto parsed = engine::DateTime::parseRoundTrip(text);
                if (parsed) field = *parsed;
                return parsed.has_value();
            });
    }
};

template <class T>
engine::Ref<T> DailyRewardsCore<T>::instance;

}  // namespace commando
