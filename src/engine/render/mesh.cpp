#include "engine/render/mesh.h"

#include "engine/render/gl.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

/// The meshes read from a file that have been sent to the GPU: those a request to let go of unused models looks at.
std::vector<Mesh*>& ListedModels() {
  static std::vector<Mesh*> models;
  return models;
}

/// The pending LetGoOfUnusedModelsAfter: the counted frame it falls due at (0 for none) and the frames it looks back
/// over then.
uint64_t modelsDueFrame = 0;
uint64_t modelsWindow = 0;

}  // namespace

void Vertex::SetColor(const Color& c) {
  color[0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255));
  color[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255));
  color[2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255));
  color[3] = static_cast<uint8_t>(std::lround(Clamp01(c.a) * 255));
}

Mesh::~Mesh() {
  Unlist();
  DeleteGpuCopy();
}

bool Mesh::OnGpu() const { return vertexArray_ && generation_ == gl::Generation(); }

void Mesh::DeleteGpuCopy() {
  if (OnGpu() && gl::HasContext()) {
    glDeleteVertexArrays(1, &vertexArray_);
    gl::CountDeleted(vertexCapacity_ + indexCapacity_);
    glDeleteBuffers(2, buffers_);
  }
  vertexArray_ = 0;
  buffers_[0] = buffers_[1] = 0;
  vertexCapacity_ = indexCapacity_ = 0;
  uploaded_ = false;
}

void Mesh::Unlist() {
  if (listed_ < 0) return;
  std::vector<Mesh*>& models = ListedModels();
  models[listed_] = models.back();
  models[listed_]->listed_ = listed_;
  models.pop_back();
  listed_ = -1;
}

void LetGoOfUnusedModelsAfter(uint64_t frames) {
  // As the frame after those starts: a mesh last used in the frame counted before the request falls outside the
  // window, one used since inside it.
  modelsDueFrame = Texture::FramesCounted() + frames + 1;
  modelsWindow = frames;
}

void Mesh::LetGoOfUnusedModels() {
  if (!modelsDueFrame || Texture::FramesCounted() < modelsDueFrame || !gl::HasContext()) return;
  modelsDueFrame = 0;
  const uint64_t now = Texture::FramesCounted();
  std::vector<Mesh*>& models = ListedModels();
  for (size_t i = models.size(); i-- > 0;) {
    Mesh* mesh = models[i];
    // Only a model whose arrays come back from its file: one that holds them is being read or edited in code.
    if (now - mesh->lastUsedFrame_ <= modelsWindow || !mesh->arraysGone_ || !mesh->reread_) continue;
    mesh->Unlist();
    mesh->DeleteGpuCopy();
  }
}

void Mesh::Changed() {
  // Arrays edited in code are the mesh from now on, whatever it was read from.
  reread_ = nullptr;
  Unlist();
  arraysGone_ = false;
  bounds_ = Bounds::None();
  for (const Vertex& vertex : vertices) bounds_.Encapsulate(vertex.position);
  float farthest = 0;
  const Vec3 center = bounds_.Center();
  for (const Vertex& vertex : vertices) {
    const Vec3 offset = vertex.position - center;
    farthest = std::max(farthest, glm::dot(offset, offset));
  }
  radius_ = std::sqrt(farthest);
  ++version_;
  ++lookVersion_;
  uploaded_ = false;
}

void Mesh::ChangedKeepingLook() {
  const uint32_t look = lookVersion_;
  Changed();
  lookVersion_ = look;
}

void Mesh::RecalculateNormals() {
  for (Vertex& vertex : vertices) vertex.normal = Vec3(0);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex& a = vertices[indices[i]];
    Vertex& b = vertices[indices[i + 1]];
    Vertex& c = vertices[indices[i + 2]];
    // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out.
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += face;
    b.normal += face;
    c.normal += face;
  }
  for (Vertex& vertex : vertices) {
    const float length = glm::length(vertex.normal);
    vertex.normal = length > 0 ? vertex.normal / length : kUp;
  }
  uploaded_ = false;
}

SubMesh Mesh::GetSubMesh(int index) const {
  if (subMeshes.empty()) return {0, static_cast<uint32_t>(IndexCount())};
  return subMeshes[index];
}

void Mesh::AddBox(const Vec3& center, const Vec3& size, const Color& color) {
  const Vec3 half = size * 0.5f;
  // Each face: its normal and two axes spanning it, ordered so that the corners wind clockwise seen from outside.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& face : faces) {
    const Vec3 normal = face[0], u = face[1], v = face[2];
    const auto base = static_cast<uint32_t>(vertices.size());
    const Vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const Vec2& corner : corners) {
      Vertex vertex;
      vertex.position = center + (normal + u * corner.x + v * corner.y) * half;
      vertex.normal = normal;
      vertex.uv = (corner + Vec2(1)) * 0.5f;
      vertex.SetColor(color);
      vertices.push_back(vertex);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  }
  Changed();
}

void Mesh::AddPlane(const Vec3& center, const Vec2& size, const Color& color, const Vec2& uvScale) {
  const auto base = static_cast<uint32_t>(vertices.size());
  const Vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (const Vec2& corner : corners) {
    Vertex vertex;
    vertex.position = center + Vec3(corner.x * size.x * 0.5f, 0, corner.y * size.y * 0.5f);
    vertex.normal = kUp;
    vertex.uv = (corner + Vec2(1)) * 0.5f * uvScale;
    vertex.SetColor(color);
    vertices.push_back(vertex);
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  Changed();
}

void Mesh::LetGoOfArraysOnceUploaded(Reread reread) {
  reread_ = std::move(reread);
  if (uploaded_) LetGoOfArrays();
}

void Mesh::LetGoOfArraysUntilDrawn(Reread reread) {
  reread_ = std::move(reread);
  LetGoOfArrays();
}

void Mesh::LetGoOfArrays() {
  if (!reread_ || arraysGone_) return;
  vertexCount_ = static_cast<int>(vertices.size());
  indexCount_ = static_cast<int>(indices.size());
  arraysGone_ = true;
  std::vector<Vertex>().swap(vertices);
  std::vector<uint32_t>().swap(indices);
}

bool Mesh::Readable(Hold hold) {
  const bool read = ReadArraysAgain();
  if (hold == Hold::kFromNowOn) reread_ = nullptr;
  if (hold == Hold::kAWhile && read) heldAWhile_ = true;
  return read;
}

bool Mesh::ReadArraysAgain() {
  if (!arraysGone_) return true;
  if (!reread_) return false;
  // Only the arrays come back: the counts, sub-meshes and bounds are the file's already.
  const std::vector<SubMesh> kept = subMeshes;
  const Bounds bounds = bounds_;
  const float radius = radius_;
  const bool read = reread_(*this) && static_cast<int>(vertices.size()) == vertexCount_ &&
                    static_cast<int>(indices.size()) == indexCount_;
  subMeshes = kept;
  bounds_ = bounds;
  radius_ = radius;
  if (!read) {
    // Tried once: a file that cannot be read now is not read again every frame. The counts stay the file's.
    reread_ = nullptr;
    std::vector<Vertex>().swap(vertices);
    std::vector<uint32_t>().swap(indices);
    return false;
  }
  arraysGone_ = false;
  return read;
}

void Mesh::Prepare() {
  if (!gl::HasContext()) return;
  BindForDrawing();
  glBindVertexArray(0);
}

void Mesh::BindVertexArray() {
  if (vertexArray_ && generation_ != gl::Generation()) vertexArray_ = 0;  // made under a context that is gone
  if (vertexArray_) {
    glBindVertexArray(vertexArray_);
    return;
  }
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(2, buffers_);
  generation_ = gl::Generation();
  vertexCapacity_ = indexCapacity_ = 0;
  uploaded_ = false;
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

void Mesh::BindForDrawing() {
  lastUsedFrame_ = Texture::FramesCounted();
  BindVertexArray();
  if (uploaded_) return;
  if (!ReadArraysAgain()) return;
  const GLenum usage = dynamic_ ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  const size_t vertexBytes = vertices.size() * sizeof(Vertex);
  const size_t indexBytes = indices.size() * sizeof(uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  if (vertexBytes > vertexCapacity_ || !dynamic_) {
    vertexCapacity_ = dynamic_ ? vertexBytes + vertexBytes / 4 : vertexBytes;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, usage);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
  if (indexBytes > indexCapacity_ || !dynamic_) {
    indexCapacity_ = dynamic_ ? indexBytes + indexBytes / 4 : indexBytes;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, usage);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices.data());
  uploaded_ = true;
  if (reread_ && listed_ < 0) {
    listed_ = static_cast<int>(ListedModels().size());
    ListedModels().push_back(this);
  }
  // Arrays read to be held a while stay until they are let go again, though the mesh goes to the GPU meanwhile.
  if (!heldAWhile_) LetGoOfArrays();
}

Mesh::Writing Mesh::StartWriting(size_t vertexRoom, size_t indexRoom) {
  lastUsedFrame_ = Texture::FramesCounted();
  // Arrays of its own would only hold what the GPU's copy holds.
  std::vector<Vertex>().swap(vertices);
  std::vector<uint32_t>().swap(indices);
  reread_ = nullptr;
  Unlist();
  dynamic_ = true;
  BindVertexArray();
  const size_t vertexBytes = vertexRoom * sizeof(Vertex), indexBytes = indexRoom * sizeof(uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  if (vertexBytes > vertexCapacity_) {
    vertexCapacity_ = vertexBytes + vertexBytes / 4;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (indexBytes > indexCapacity_) {
    indexCapacity_ = indexBytes + indexBytes / 4;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, GL_STREAM_DRAW);
  }
  Writing writing;
  // Nothing of what the copy held before is kept; the renderer still waits for the draws that read it.
  constexpr GLbitfield kAccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
  if (vertexBytes > 0 && indexBytes > 0) {
    writing.vertices =
        static_cast<Vertex*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), kAccess));
    writing.indices = static_cast<uint32_t*>(
        glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), kAccess));
  }
  if (writing.vertices && writing.indices) {
    writing.vertexRoom = vertexRoom;
    writing.indexRoom = indexRoom;
  }
  return writing;
}

void Mesh::FinishWriting(const Writing& written) {
  BindVertexArray();
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  // A store the renderer lost while it was mapped holds nothing to draw.
  bool kept = true;
  if (written.vertices) kept = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE && kept;
  if (written.indices) kept = glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER) == GL_TRUE && kept;
  subMeshes.clear();
  arraysGone_ = true;
  vertexCount_ = kept ? static_cast<int>(written.vertexCount) : 0;
  indexCount_ = kept ? static_cast<int>(written.indexCount) : 0;
  bounds_ = Bounds::None();
  radius_ = 0;
  ++version_;
  ++lookVersion_;
  uploaded_ = true;
}

}  // namespace engine
