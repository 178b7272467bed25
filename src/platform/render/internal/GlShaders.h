#pragma once
// The renderer's programs: one source per stage, written in the common part of GLSL 3.30
// core and GLSL ES 3.00; Compile puts the target's prelude in front.

namespace platform::shaders {

// Desktop OpenGL 3.3 core.
inline constexpr const char* kPreludeCore = "#version 330 core\n";
// OpenGL ES 3.0 / WebGL 2. Every stage computes in high precision: the shadow map's depth
// comparison needs more than mediump's 11 bits (at mediump the whole view reads as shadowed),
// and the vertex positions of a large course do too.
inline constexpr const char* kPreludeEs =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

// Shared vertex stage of meshes: instanced model matrices (skinned meshes arrive skinned,
// in world space, with an identity model matrix).
inline constexpr const char* kMeshVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 5) in vec4 i_Model0;
layout(location = 6) in vec4 i_Model1;
layout(location = 7) in vec4 i_Model2;
layout(location = 8) in vec4 i_Model3;
layout(location = 9) in vec4 i_Extra;  // y: receives shadows
uniform mat4 u_ViewProj;
uniform mat4 u_LightViewProj;
uniform vec2 u_TexScale;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_LightPos;
out float v_ReceiveShadow;

void main() {
  mat4 model = mat4(i_Model0, i_Model1, i_Model2, i_Model3);
  vec4 world = model * vec4(a_Position, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = mat3(model) * a_Normal;
  v_Uv = a_Uv * u_TexScale;
  v_LightPos = u_LightViewProj * world;
  v_ReceiveShadow = i_Extra.y;
  gl_Position = u_ViewProj * world;
}
)";

// Soft toon shading: banded sun light with shadows, hemisphere ambient, rim light, a small
// highlight, and a little haze towards the horizon colour far away.
inline constexpr const char* kMeshFragment = R"(in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_LightPos;
in float v_ReceiveShadow;
uniform vec4 u_Color;
uniform sampler2D u_Texture;
uniform int u_HasTexture;
uniform int u_Lit;
uniform float u_Rim;
uniform float u_Emission;
uniform vec3 u_LightDir;  // direction the light travels
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_CameraPos;
uniform vec3 u_HazeColor;
uniform float u_HazeStart;
uniform float u_HazeEnd;
uniform int u_UseShadow;
uniform int u_ShadowTaps;
uniform float u_ShadowStrength;
uniform sampler2DShadow u_ShadowMap;
out vec4 o_Color;

float Shadow() {
  if (u_UseShadow == 0 || v_ReceiveShadow < 0.5) return 1.0;
  vec3 p = v_LightPos.xyz / v_LightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One filtered tap (a 2x2 comparison): hard-ish edges for slow devices.
  if (u_ShadowTaps < 4) return texture(u_ShadowMap, vec3(p.xy, p.z - 0.0015));
  vec2 texel = 1.0 / vec2(textureSize(u_ShadowMap, 0));
  // Four filtered taps (each a 2x2 comparison): soft edges at a quarter of a 3x3 kernel's cost.
  float s = 0.0;
  s += texture(u_ShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * texel, p.z - 0.0015));
  s += texture(u_ShadowMap, vec3(p.xy + vec2(0.75, -0.75) * texel, p.z - 0.0015));
  s += texture(u_ShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * texel, p.z - 0.0015));
  s += texture(u_ShadowMap, vec3(p.xy + vec2(0.75, 0.75) * texel, p.z - 0.0015));
  return s * 0.25;
}

void main() {
  vec4 albedo = u_HasTexture != 0 ? u_Color * texture(u_Texture, v_Uv) : u_Color;
  if (albedo.a < 0.01) discard;
  vec3 color = albedo.rgb;
  if (u_Lit != 0) {
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -normalize(u_LightDir);
    vec3 v = normalize(u_CameraPos - v_WorldPos);
    float ndl = dot(n, l);
    float band = smoothstep(-0.02, 0.22, ndl) * 0.75 + smoothstep(0.45, 0.75, ndl) * 0.25;
    float shadow = mix(1.0, Shadow(), u_ShadowStrength * 2.0);
    float lightAmount = min(band, shadow);
    vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = albedo.rgb * (ambient + u_LightColor * lightAmount * 0.52);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * u_Rim * (0.5 + 0.5 * lightAmount);
    float spec = smoothstep(0.93, 0.97, dot(n, normalize(l + v))) * 0.18 * lightAmount;
    color = lit + vec3(rim + spec);
    color = mix(color, albedo.rgb, u_Emission);
  }
  float d = length(u_CameraPos - v_WorldPos);
  float haze = clamp((d - u_HazeStart) / max(u_HazeEnd - u_HazeStart, 0.001), 0.0, 1.0);
  color = mix(color, u_HazeColor, haze * haze * 0.85);
  o_Color = vec4(color, albedo.a);
}
)";

inline constexpr const char* kShadowFragment = R"(void main() {}
)";

inline constexpr const char* kSkyVertex = R"(out vec2 v_Ndc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  v_Ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn last, only where nothing else is
}
)";

inline constexpr const char* kSkyFragment = R"(in vec2 v_Ndc;
uniform mat4 u_InverseViewProj;
uniform vec3 u_Top;
uniform vec3 u_Horizon;
out vec4 o_Color;
void main() {
  vec4 a = u_InverseViewProj * vec4(v_Ndc, -1.0, 1.0);
  vec4 b = u_InverseViewProj * vec4(v_Ndc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(u_Horizon, u_Top, pow(up, 0.55));
  // Below the horizon: a soft, slightly deeper haze so the void does not look empty.
  float down = clamp(-dir.y, 0.0, 1.0);
  sky = mix(sky, u_Horizon * vec3(0.86, 0.9, 0.98), smoothstep(0.0, 0.6, down));
  o_Color = vec4(sky, 1.0);
}
)";

// The scene drawn at a reduced size, stretched over the window with bilinear filtering.
inline constexpr const char* kPresentVertex = R"(out vec2 v_Uv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  v_Uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kPresentFragment = R"(in vec2 v_Uv;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() { o_Color = texture(u_Texture, v_Uv); }
)";

// World-space quads: sprites, text, particles.
inline constexpr const char* kQuadVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProj;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  v_Uv = a_Uv;
  v_Color = a_Color;
  gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
uniform float u_FlipV;
uniform int u_AlphaOnly;  // a one-channel texture (the font atlas): white, its red channel the alpha
out vec4 o_Color;
void main() {
  vec2 uv = vec2(v_Uv.x, mix(v_Uv.y, 1.0 - v_Uv.y, u_FlipV));
  vec4 t = texture(u_Texture, uv);
  if (u_AlphaOnly != 0) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = v_Color * t;
  if (c.a < 0.003) discard;
  o_Color = c;
}
)";

// Screen-space UI quads (pixels, origin top left).
inline constexpr const char* kUiVertex = R"(layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_ScreenSize;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  v_Uv = a_Uv;
  v_Color = a_Color;
  gl_Position = vec4(a_Position.x / u_ScreenSize.x * 2.0 - 1.0, 1.0 - a_Position.y / u_ScreenSize.y * 2.0, 0.0, 1.0);
}
)";

}  // namespace platform::shaders
