#pragma once
// The headless report: what the game shows and holds at the end of a run, as JSON.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/report.h"

namespace pitfolk {

class KeyValueStore;
class Log;
class SceneManager;

class JsonReport : public Report {
 public:
  // One more whenever a member or field is renamed, removed or changes its kind.
  static constexpr int kSchemaVersion = 1;
  // The report's members, in the order they are written (docs/report.md lists them).
  struct Member {
    const char* name;
    const char* kind;
    const char* meaning;
  };
  [[nodiscard]] static const std::vector<Member>& Members();

  void Label(std::string_view name, const TextLabel* label) override;
  void Active(std::string_view name, const GameObject* object) override;

  // Asks every component of every scene to describe itself, then adds the store and log.
  void Collect(SceneManager& scenes, double gameSeconds, const KeyValueStore* store,
               const Log& log);
  [[nodiscard]] const nlohmann::ordered_json& json() const { return root_; }
  // Text that is not UTF-8 (a cohort, an object's name, a stored value) shows as U+FFFD, so
  // the report stays valid JSON.
  [[nodiscard]] std::string Text() const {
    return root_.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  }

 protected:
  void FieldInt(std::string_view name, std::int64_t value) override;
  void FieldUInt(std::string_view name, std::uint64_t value) override;
  void FieldFloat(std::string_view name, double value) override;
  void FieldBool(std::string_view name, bool value) override;
  void FieldText(std::string_view name, std::string_view value) override;

 private:
  nlohmann::ordered_json fields_ = nlohmann::ordered_json::object();
  nlohmann::ordered_json labels_ = nlohmann::ordered_json::object();
  nlohmann::ordered_json active_ = nlohmann::ordered_json::object();
  nlohmann::ordered_json root_;
};

}  // namespace pitfolk
