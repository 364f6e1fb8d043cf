#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace com::pellora {

/// An award of the portal: its id and the texts the page gave it.
class AwardData {
 public:
  AwardData(uint32_t id, std::string title, std::string description)
      : _id(id), _title(std::move(title)), _description(std::move(description)) {}
  virtual ~AwardData() = default;

  uint32_t Id() const { return _id; }
  const std::string& Title() const { return _title; }
  const std::string& Description() const { return _description; }

 private:
  uint32_t _id;
  std::string _title;
  std::string _description;
};

}  // namespace com::pellora
