/*
 * Builds materials from XML, copies them and works out how their texture is placed. Named
 * properties lie in three lists, one per value type, searched front to back; the setters overwrite
 * an entry of the same name, so a name occurs at most once in a list. DrawnUvTransform takes its
 * shift from DrawnOffset, which reads the clock through GetFloat at each call, so a new clock
 * value needs no further notice. Parse fills a fresh material through the same setters and returns
 * it only when nothing failed.
 */
#include "engine/render/material.h"

#include "engine/io/xml.h"
#include "engine/scene/field_codec.h"

#include <atomic>

namespace engine {

namespace {

// Counts up from 1; the counter is atomic, so materials made on two threads at once still get
// different numbers.
uint32_t NextBatchId() {
  static std::atomic<uint32_t> next{1};
  return next++;
}

template <class E>
bool ParseNamed(std::string_view text, E& out) {
  if (auto value = ParseEnum<E>(text)) return out = *value, true;
  return false;
}

// Takes these four spellings exactly: "True" or "yes" fails and leaves `out` as it was.
bool ParseBool(std::string_view text, bool& out) {
  if (text == "true" || text == "1") return out = true, true;
  if (text == "false" || text == "0") return out = false, true;
  return false;
}

}  // namespace

Material::Material() : batchId_(NextBatchId()) {}

// Written out by hand because the copy needs a batch number of its own. A member added to the
// class must be added here too, or copies silently get its default. The texture pointer is copied,
// so both materials share one texture object.
Material::Material(const Material& other)
    : Asset(),
      shader(other.shader),
      color(other.color),
      texture(other.texture),
      textureOffset(other.textureOffset),
      textureScale(other.textureScale),
      clockScroll(other.clockScroll),
      renderQueue(other.renderQueue),
      blend(other.blend),
      cull(other.cull),
      depthWrite(other.depthWrite),
      depthTest(other.depthTest),
      floats_(other.floats_),
      colors_(other.colors_),
      matrices_(other.matrices_),
      batchId_(NextBatchId()) {}

std::shared_ptr<Material> Material::Copy() const { return std::make_shared<Material>(*this); }

float Material::GetFloat(Name name, float fallback) const {
  for (const auto& property : floats_) {
    if (property.name == name) return property.value;
  }
  return fallback;
}

void Material::SetFloat(Name name, float value) {
  for (auto& property : floats_) {
    if (property.name == name) {
      property.value = value;
      return;
    }
  }
  floats_.push_back({name, value});
}

Color Material::GetColor(Name name, const Color& fallback) const {
  for (const auto& property : colors_) {
    if (property.name == name) return property.value;
  }
  return fallback;
}

void Material::SetColor(Name name, const Color& value) {
  for (auto& property : colors_) {
    if (property.name == name) {
      property.value = value;
      return;
    }
  }
  colors_.push_back({name, value});
}

Mat4 Material::GetMatrix(Name name, const Mat4& fallback) const {
  for (const auto& property : matrices_) {
    if (property.name == name) return property.value;
  }
  return fallback;
}

void Material::SetMatrix(Name name, const Mat4& value) {
  for (auto& property : matrices_) {
    if (property.name == name) {
      property.value = value;
      return;
    }
  }
  matrices_.push_back({name, value});
}

// The matrix is column by column, so placed[3] holds the shift. With scale (1, 8) and offset (0.5,
// 0), the point (u, v) goes to (u + 0.5, 8v), and "_Transform", standing on the left, acts on that
// result.
Mat4 Material::DrawnUvTransform() const {
  const Vec2 offset = DrawnOffset();
  Mat4 placed(1);
  placed[0][0] = textureScale.x;
  placed[1][1] = textureScale.y;
  placed[3][0] = offset.x;
  placed[3][1] = offset.y;
  if (matrices_.empty()) return placed;
  static const Name kTransform("_Transform");
  for (const auto& property : matrices_) {
    if (property.name == kTransform) return property.value * placed;
  }
  return placed;
}

Vec2 Material::DrawnOffset() const {
  // A texture that does not scroll keeps its offset unwrapped, even outside 0..1.
  if (clockScroll == Vec2(0, 0)) return textureOffset;
  const Vec2 moved = textureOffset + clockScroll * GetFloat(Name("_EnvTimer"));
  // Drops whole repeats: offset 0.5 with scroll 0.25 at clock 3 gives 1.25, drawn as 0.25. Since
  // floor rounds down, -0.25 becomes 0.75. Both axes are wrapped even if one alone scrolls.
  return moved - glm::floor(moved);
}

bool Material::HasProperty(Name name) const {
  for (const auto& property : floats_) {
    if (property.name == name) return true;
  }
  for (const auto& property : colors_) {
    if (property.name == name) return true;
  }
  for (const auto& property : matrices_) {
    if (property.name == name) return true;
  }
  return false;
}

Result<std::shared_ptr<Material>> Material::Parse(AssetStore& store, std::string_view text, std::string_view path) {
  using R = Result<std::shared_ptr<Material>>;
  auto parsed = XmlDocument::Parse(text, std::string(path));
  if (!parsed) return R::Failure(parsed.Error());
  const XmlDocument& document = parsed.Value();
  const XmlElement root = document.Root();
  if (!root || root.Tag() != "material") {
    return R::Failure(fmt::format("{}: the root element must be <material>", document.Where(root)));
  }
  auto material = std::make_shared<Material>();
  std::string error;
  // These stand in for whichever of the two is not given: wrap="repeat" alone also sets the filter
  // to trilinear.
  TextureWrap wrap = TextureWrap::Repeat;
  TextureFilter filter = TextureFilter::Trilinear;
  bool samplingGiven = false;
  root.ForEachAttribute([&](std::string_view name, std::string_view value) {
    // Skips the remaining attributes after a failure, so the first error is the one reported.
    if (!error.empty()) return;
    bool ok = true;
    if (name == "shader") {
      ok = ParseNamed(value, material->shader);
    } else if (name == "color") {
      // The second form is four numbers written straight into r, g, b and a, which must therefore
      // stay adjacent and in that order.
      ok = Color::Parse(value, material->color) || ParseFloats(value, &material->color.r, 4);
    } else if (name == "texture") {
      auto loaded = store.TryLoad(value, KeyOf<Texture>());
      if (!loaded) {
        error = fmt::format("{}: texture {}", document.Where(root), loaded.Error());
        return;
      }
      material->texture = std::static_pointer_cast<Texture>(loaded.Value());
    } else if (name == "offset") {
      ok = ParseFloats(value, &material->textureOffset.x, 2);
    } else if (name == "scale") {
      ok = ParseFloats(value, &material->textureScale.x, 2);
    } else if (name == "clockScroll") {
      ok = ParseFloats(value, &material->clockScroll.x, 2);
    } else if (name == "queue") {
      ok = ParseNumber(value, material->renderQueue);
    } else if (name == "blend") {
      ok = ParseNamed(value, material->blend);
    } else if (name == "cull") {
      ok = ParseBool(value, material->cull);
    } else if (name == "depthWrite") {
      ok = ParseBool(value, material->depthWrite);
    } else if (name == "depthTest") {
      ok = ParseBool(value, material->depthTest);
    } else if (name == "wrap") {
      ok = ParseNamed(value, wrap);
      samplingGiven = true;
    } else if (name == "filter") {
      ok = ParseNamed(value, filter);
      samplingGiven = true;
    } else {
      error = fmt::format("{}: unknown material attribute \"{}\"", document.Where(root), name);
      return;
    }
    if (!ok) error = fmt::format("{}: cannot read {}=\"{}\"", document.Where(root), name, value);
  });
  if (!error.empty()) return R::Failure(error);
  // Waits until all attributes are read, as blend and queue may come in either order. An alpha
  // material without a queue moves from 2000 to 3000, and so does one that names 2000 itself; a
  // queue of 2500 stays.
  if (material->blend != BlendMode::Opaque && material->renderQueue == kQueueOpaque) {
    material->renderQueue = kQueueTransparent;
  }
  // Sampling belongs to the texture object, not the material, so it applies wherever that object
  // is drawn.
  if (samplingGiven && material->texture) {
    material->texture->SetWrap(wrap);
    material->texture->SetFilter(filter);
  }
  root.ForEachChild([&](const XmlElement& element) {
    if (!error.empty()) return;
    const auto name = element.Attribute("name");
    const auto value = element.Attribute("value");
    if (!name || !value) {
      error = fmt::format("{}: a property needs name and value", document.Where(element));
      return;
    }
    if (element.Tag() == "float") {
      float number = 0;
      if (!ParseNumber(*value, number)) error = fmt::format("{}: not a number: {}", document.Where(element), *value);
      // Runs even after a failed read, but the error then discards the whole material below. Of
      // two elements with one name, the later wins.
      material->SetFloat(Name(*name), number);
    } else if (element.Tag() == "color") {
      Color colour;
      if (!Color::Parse(*value, colour) && !ParseFloats(*value, &colour.r, 4)) {
        error = fmt::format("{}: not a colour: {}", document.Where(element), *value);
      }
      material->SetColor(Name(*name), colour);
    } else {
      error = fmt::format("{}: unknown material element <{}>", document.Where(element), element.Tag());
    }
  });
  if (!error.empty()) return R::Failure(error);
  return material;
}

}  // namespace engine
