#pragma once

#include <string>

#include "engine/core/field_list.h"

namespace commando {

// One day of the daily-reward calendar: what is given, how much, and its picture.
struct Reward {
    std::string unit;
    int reward = 0;
    std::string sprite;

    void listFields(engine::FieldList& fields);
};

}  // namespace commando
