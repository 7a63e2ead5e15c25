#pragma once
// What a component tells the headless report about itself: its fields by name,
// its text labels, and which of its screens and buttons are active.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace pitfolk {

class Component;
class GameObject;
class TextLabel;

class Report {
 public:
  virtual ~Report() = default;

  template <class T>
  void Field(std::string_view name, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      FieldBool(name, value);
    } else if constexpr (std::is_floating_point_v<T>) {
      FieldFloat(name, static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T> || (std::is_integral_v<T> && std::is_signed_v<T>)) {
      FieldInt(name, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
      FieldUInt(name, static_cast<std::uint64_t>(value));
    } else {
      FieldText(name, std::string_view(value));
    }
  }
  // Called before each component describes itself; the report's documentation names the
  // writer of every field with it.
  virtual void Writer(const Component& /*component*/) {}
  // A label's current text (null: no label there).
  virtual void Label(std::string_view name, const TextLabel* label) = 0;
  // Whether a screen, button or marker is active in the hierarchy (null: false).
  virtual void Active(std::string_view name, const GameObject* object) = 0;

 protected:
  virtual void FieldInt(std::string_view name, std::int64_t value) = 0;
  virtual void FieldUInt(std::string_view name, std::uint64_t value) = 0;
  virtual void FieldFloat(std::string_view name, double value) = 0;
  virtual void FieldBool(std::string_view name, bool value) = 0;
  virtual void FieldText(std::string_view name, std::string_view value) = 0;
};

}  // namespace pitfolk
