/*
 * Fills RoadSettings from the sections on car physics, traffic, pick-ups, obstacles and pursuers.
 * Most tables are keyed by a tag or attribute of the file, and a repeated key is usually reported
 * as a fault through the SectionReader. Missing floats mostly become not-a-number and missing
 * whole numbers 0, so a gap in a table is not itself a fault. After a fault the settings may be
 * half filled.
 */
#include "game/config/data/section_reader.h"

namespace torvane::config_detail {

// Every tag except "opponent" names a player physics set. A second opponent set replaces the
// first, whereas a second player set of the same name is a fault.
void ReadCarPhysics(const XMLNode& section, RoadSettings& data, SectionReader& reader) {
  for (const auto& set : section.children) {
    if (set->tagName == "opponent") {
      data.opponentPhysicParameters.insert_or_assign(
          "opponent", OpponentPhysicParameters(reader.Float(*set, "acceleration"), reader.Float(*set, "max_speed"),
                                               reader.Float(*set, "max_speed_wrong_direction"),
                                               reader.Float(*set, "side_acceleration")));
    } else {
      PlayerPhysicParameters parameters;
      // The four lists are required and a missing one is a fault; the two single values below may
      // be absent and then read as not-a-number.
      parameters.acceleration = reader.FloatList(*set, "acceleration");
      parameters.maxSpeed = reader.FloatList(*set, "max_speed");
      parameters.resistance = reader.FloatList(*set, "resistance");
      parameters.turboSpeed = reader.FloatList(*set, "turbo_speed");
      parameters.sideAcceleration = reader.Float(*set, "side_acceleration");
      parameters.limitMaxSpeed = reader.Float(*set, "limitMaxSpeed");
      // One value serves all the sets, so the last set that gives it wins. The test keeps a set
      // without it from overwriting the value with not-a-number.
      if (set->HasAttribute("speedReductionPerHit")) {
        data.speedReductionPerHit = reader.Float(*set, "speedReductionPerHit");
      }
      if (!data.playerPhysicParameters.emplace(set->tagName, std::move(parameters)).second) {
        return reader.Fail("physics set {} is given twice", set->tagName);
      }
    }
    if (reader.Failed()) return;
  }
}

void ReadTraffic(const XMLNode& section, RoadSettings& data, SectionReader& reader) {
  static constexpr std::string_view kDistances[] = {"start_min_spawn_distance", "start_max_spawn_distance",
                                                    "end_min_spawn_distance", "end_max_spawn_distance"};
  // The prefixed name is both the attribute looked up and the key stored: with "max_", the first
  // distance is read and kept as "max_start_min_spawn_distance". Users of the limit and increment
  // tables must therefore include the prefix.
  const auto read = [&](const XMLNode& element, std::string_view prefix) {
    NamedValues<float> values;
    for (std::string_view distance : kDistances) {
      const std::string name = std::string(prefix) + std::string(distance);
      values.emplace(name, reader.Float(element, name));
    }
    return values;
  };
  data.trafficData.clear();
  for (const auto& set : section.children) {
    // A table the set leaves out stays an empty map, while a table that is present holds all four
    // keys, with not-a-number for missing distances.
    TrafficSpawnSet spawnSet;
    for (const auto& table : set->children) {
      if (table->tagName == "initial_values") spawnSet.init = read(*table, "");
      if (table->tagName == "limit_values") spawnSet.limit = read(*table, "max_");
      if (table->tagName == "increments") spawnSet.increment = read(*table, "delta_");
    }
    // A range of "3" gives the key "data3". Sets without a range all get the key "data", so a
    // second one is reported as a duplicate.
    const std::string name = "data" + reader.Text(*set, "range");
    if (!data.trafficData.emplace(name, std::move(spawnSet)).second) {
      return reader.Fail("traffic set '{}' is given twice", name);
    }
    if (reader.Failed()) return;
  }
}

// Each child's tag names a pick-up and becomes its key. The old table is cleared first, since a
// leftover entry would be taken for a duplicate.
void ReadPowerUps(const XMLNode& section, RoadSettings& data, SectionReader& reader) {
  data.powerUpsData.clear();
  for (const auto& type : section.children) {
    NamedValues<float> distances = reader.Named<float>(*type, {"start_min_spawn_distance", "start_max_spawn_distance",
                                                               "end_min_spawn_distance", "end_max_spawn_distance"});
    if (!data.powerUpsData.emplace(type->tagName, std::move(distances)).second) {
      return reader.Fail("pick-up {} is given twice", type->tagName);
    }
  }
}

// Each known element replaces its whole map of whole numbers, with 0 for a missing attribute.
// Other tags are skipped, and a missing element keeps the earlier map.
void ReadObstacles(const XMLNode& section, RoadSettings& data, SectionReader& reader) {
  for (const auto& child : section.children) {
    if (child->tagName == "road_works") {
      data.roadWorksData = reader.Named<int>(*child, {"min_duration", "max_duration", "min_distance", "max_distance"});
    } else if (child->tagName == "central_mud") {
      data.centralMudData =
          reader.Named<int>(*child, {"min_duration", "max_duration", "min_hole_duration", "max_hole_duration"});
    }
  }
}

void ReadPoliceAndHelicopter(const XMLNode& section, RoadSettings& data, SectionReader& reader) {
  for (const auto& child : section.children) {
    if (child->tagName == "general") {
      data.enemiesMinDistanceFromCheckpoint = reader.Int(*child, "min_distance_from_checkpoint");
    } else if (child->tagName == "police") {
      // The overall percentage falls back to 100, but the percentage of a single configuration
      // below has no such fallback and reads as not-a-number when absent.
      data.policeSpawnPercentage = reader.Float(*child, "percentage", 100);
      // Cleared only when a police element is met, so a section without one keeps the earlier
      // table, and a second police element replaces the configurations of the first.
      data.policeSpawnData.clear();
      for (const auto& configuration : child->children) {
        // Stored by position: minimum distance, maximum distance, percentage. Code that reads the
        // array depends on this order.
        const std::array<float, 3> values{reader.Float(*configuration, "min_spawn_distance"),
                                          reader.Float(*configuration, "max_spawn_distance"),
                                          reader.Float(*configuration, "percentage")};
        if (!data.policeSpawnData.emplace(configuration->tagName, values).second) {
          return reader.Fail("police configuration {} is given twice", configuration->tagName);
        }
      }
    } else if (child->tagName == "helicopter") {
      data.helicopterSpawnData.clear();
      for (const auto& configuration : child->children) {
        // Holds just the minimum and maximum distance, in that order; a helicopter configuration
        // has no percentage.
        const std::array<float, 2> values{reader.Float(*configuration, "min_spawn_distance"),
                                          reader.Float(*configuration, "max_spawn_distance")};
        if (!data.helicopterSpawnData.emplace(configuration->tagName, values).second) {
          return reader.Fail("helicopter configuration {} is given twice", configuration->tagName);
        }
      }
    }
    if (reader.Failed()) return;
  }
}

}  // namespace torvane::config_detail
