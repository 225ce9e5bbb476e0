#pragma once
// The local date as "dd/MM/yyyy", with an override for tests and the runner.
#include <optional>
#include <string>

namespace eng::date {

std::string today();
// Sets or clears the date that today() reports. Returns false for text that is not dd/MM/yyyy.
bool setTodayOverride(std::optional<std::string> ddMMyyyy);
// Whether the text is dd/MM/yyyy and names a day of the calendar.
bool isValid(const std::string& ddMMyyyy);

}  // namespace eng::date
