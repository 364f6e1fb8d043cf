/*
 * The vertex stage does the lighting, texture mapping and fog amount, and hands them on as
 * v_color, v_uv and v_fog for a fragment stage to combine. FOG has to be defined alike for both
 * mesh stages, or the fragment reads a v_fog that nothing writes. The strings hold no #version
 * line, so that and the defines go in front.
 */
#include "engine/render/shaders.h"

namespace engine::shaders {

// u_sunDirection is used at the length given, so it must be a unit vector. With fog from 10 to 30,
// u_fog.y is 0.05 and a vertex 20 away gets 0.5.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;

uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform vec4 u_color;
uniform mat4 u_uvTransform;  // on (u, v, 0, 1): scale, offset and the material's own matrix
#ifdef FOG
uniform vec3 u_cameraPosition;
uniform vec3 u_fog;          // start, 1 / (end - start), on (1) or off (0)
#endif
#ifdef LIT
uniform float u_lit;          // lit by the sun and the sky (1), or its colour as it is (0)
uniform vec3 u_sunDirection;  // the way the light travels
uniform vec3 u_sunColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
#endif

out vec4 v_color;
out vec2 v_uv;
#ifdef FOG
out float v_fog;
#endif

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  vec4 color = a_color;
#ifdef LIT
  if (u_lit > 0.5) {
    vec3 normal = normalize(mat3(u_model) * a_normal);
    float sun = max(dot(normal, -u_sunDirection), 0.0);
    vec3 fill = mix(u_groundColor, u_skyColor, normal.y * 0.5 + 0.5);
    color.rgb *= fill + u_sunColor * sun;
  }
#endif
  v_color = color * u_color;
  v_uv = (u_uvTransform * vec4(a_uv, 0.0, 1.0)).xy;
#ifdef FOG
  float distanceToEye = distance(world.xyz, u_cameraPosition);
  v_fog = u_fog.z * clamp((distanceToEye - u_fog.x) * u_fog.y, 0.0, 1.0);
#endif
  gl_Position = u_viewProjection * world;
}
)";

// Fog mixes the colour alone, so alpha still blends as before.
const char* const kMeshFragment = R"(
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
#ifdef FOG
in float v_fog;
uniform vec3 u_fogColor;
#endif
out vec4 o_color;

void main() {
#ifdef TEXTURED
  vec4 color = texture(u_texture, v_uv) * v_color;
#else
  vec4 color = v_color;
#endif
#ifdef FOG
  o_color = vec4(mix(color.rgb, u_fogColor, v_fog), color.a);
#else
  o_color = color;
#endif
}
)";

// The glyph's edge lies at 0.5, and fwidth keeps its soft band in step with the drawn size; the
// 0.002 floor keeps smoothstep's two limits apart. With u_outline 0.2 and soft 0.05, a distance of
// 0.4 gives face 0 and outer 1: pure outline.
const char* const kTextFragment = R"(
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_outlineColor;
uniform float u_outline;  // in distance-field units, 0..0.5
out vec4 o_color;

void main() {
  float distance = texture(u_texture, v_uv).r;
  float soft = max(fwidth(distance) * 0.7, 0.002);
  float face = smoothstep(0.5 - soft, 0.5 + soft, distance);
  if (u_outline <= 0.0) {
    o_color = vec4(v_color.rgb, v_color.a * face);
    return;
  }
  float outer = smoothstep(0.5 - u_outline - soft, 0.5 - u_outline + soft, distance);
  vec4 color = mix(u_outlineColor, v_color, face);
  o_color = vec4(color.rgb, color.a * outer);
}
)";

}  // namespace engine::shaders
