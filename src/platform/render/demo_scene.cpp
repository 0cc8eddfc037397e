#include "platform/render/demo_scene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace tv {

namespace {

// Smooth value noise on a lattice, 0..1, for the wood grain.
float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
float Noise(float x, float y) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Planks of warm wood with wavy grain running along u.
TexturePtr WoodTexture() {
  const int w = 512, h = 512;
  auto t = std::make_shared<Texture2D>(w, h, "DemoWood");
  const Color light(0.78f, 0.55f, 0.33f, 1), dark(0.50f, 0.31f, 0.17f, 1);
  const int planks = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
      const int plank = static_cast<int>(v * planks);
      const float pv = v * planks - plank;
      // Long streaks along the plank, gently bent; fine pores across them.
      const float warp = Noise(u * 3 + plank * 7.3f, pv * 3) * 0.9f + Noise(u * 11, pv * 14 + plank) * 0.15f;
      const float ring = 0.5f + 0.5f * std::sin((pv * 14 + warp + plank * 1.7f) * 6.2832f);
      const float fleck = Noise(u * 6, v * 260) * 0.7f + Noise(u * 160, v * 40) * 0.3f;
      float k = 0.2f + 0.5f * std::pow(ring, 4.0f) + 0.3f * fleck;
      Color c = glm::mix(light, dark, std::clamp(k, 0.0f, 1.0f));
      c *= 0.92f + 0.16f * Hash(plank, 3);                                // each plank its own shade
      if (pv < 0.012f || pv > 0.988f) c *= 0.55f;                         // the joint between planks
      c.a = 1;
      t->SetPixel(x, y, c);
    }
  t->Apply();
  return t;
}

// Felt: a deep red with a fine fuzz.
TexturePtr FeltTexture() {
  const int n = 256;
  auto t = std::make_shared<Texture2D>(n, n, "DemoFelt");
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float f = 0.9f + 0.1f * Noise(x * 0.7f, y * 0.7f) + 0.05f * Hash(x, y);
      t->SetPixel(x, y, Color(0.55f * f, 0.07f * f, 0.08f * f, 1));
    }
  t->Apply();
  return t;
}

GameObject* Shape(Engine& e, const char* name, MeshPtr mesh, MaterialPtr mat) {
  GameObject* o = e.CreateObject(name);
  o->AddComponent<MeshFilter>(std::move(mesh));
  o->AddComponent<MeshRenderer>(std::move(mat));
  return o;
}

MaterialPtr Lit(Color c, float smoothness, float specular, TexturePtr tex = nullptr) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, c);
  m->smoothness = smoothness;
  m->specular = specular;
  m->mainTexture = std::move(tex);
  return m;
}

/// Draws one panel in the GUI pass, to show the pass over the 3D picture.
class DemoBadge : public Component {
  TV_COMPONENT(DemoBadge)
 public:
  Rect rect;
  Color color;
  TexturePtr white = Texture2D::Solid(Color(1, 1, 1, 1), "white");
  void OnGUI() override {
    GUI::color = color;
    GUI::DrawTexture(rect, white);
    GUI::color = Color(1, 1, 1, 1);
  }
};

}  // namespace

RenderDemoScene BuildRenderDemoScene(Engine& e) {
  RenderDemoScene s;
  RenderSettings::Reset();

  s.camera = e.CreateObject("Main Camera");
  s.camera->SetTag("MainCamera");
  s.camera->transform().SetPosition(Vec3(0, 7.5f, -8.0f));
  s.camera->transform().SetEulerAngles(Vec3(42, 0, 0));
  auto* cam = s.camera->AddComponent<Camera>();
  cam->fieldOfView = 50;
  cam->backgroundColor = Color(0.16f, 0.17f, 0.2f, 1);

  s.light = e.CreateObject("Sun");
  s.light->transform().SetEulerAngles(Vec3(48, 115, 0));  // from the left, shadows fall right
  auto* sun = s.light->AddComponent<Light>();
  sun->intensity = 1.05f;

  s.table = Shape(e, "Table", Mesh::Box(Vec3(12, 0.6f, 8)), Lit(Color(1), 0.45f, 0.25f, WoodTexture()));
  s.table->transform().SetPosition(Vec3(0, -0.3f, 0));
  // The table top and the mat only receive: nothing stands under them, so they stay out of the
  // shadow map (the biggest saving there is).
  s.table->GetComponent<MeshRenderer>()->castShadows = false;

  s.mat = Shape(e, "Mat", Mesh::Box(Vec3(7.5f, 0.02f, 4.6f)), Lit(Color(1), 0.1f, 0.05f, FeltTexture()));
  s.mat->transform().SetPosition(Vec3(-0.6f, 0.01f, 0.3f));
  s.mat->GetComponent<MeshRenderer>()->castShadows = false;

  s.plate = Shape(e, "Plate", Mesh::Plate(1.7f, 0.22f, 0.45f, 0.12f, 96), Lit(Color(0.95f, 0.94f, 0.9f, 1), 0.85f, 0.6f));
  s.plate->transform().SetPosition(Vec3(-1.6f, 0.14f, 0.4f));

  // Four seeds on the plate: red on top, pale underneath.
  auto seedMesh = Mesh::Cylinder(0.22f, 0.07f, 32);
  std::vector<Color> colors;
  for (const Vec3& v : seedMesh->vertices())
    colors.push_back(v.y > 0 ? Color(0.85f, 0.12f, 0.1f, 1) : Color(0.95f, 0.9f, 0.8f, 1));
  seedMesh->SetColors(std::move(colors));
  auto seedMat = Lit(Color(1), 0.6f, 0.35f);
  const Vec2 seedPos[4] = {{-0.62f, 0.25f}, {0.35f, 0.5f}, {0.15f, -0.45f}, {-0.25f, -0.1f}};
  for (int i = 0; i < 4; ++i) {
    GameObject* seed = Shape(e, "Seed", seedMesh, seedMat);
    seed->transform().SetParent(&s.plate->transform(), false);
    seed->transform().SetLocalPosition(Vec3(seedPos[i].x, 0.035f, seedPos[i].y));
    seed->transform().SetLocalEulerAngles(Vec3(0, i * 40.0f, i == 3 ? 180.0f : 0.0f));
  }

  s.sphereRadius = 0.6f;
  s.sphere = Shape(e, "Ball", Mesh::Sphere(s.sphereRadius, 32, 64), Lit(Color(0.95f, 0.62f, 0.12f, 1), 0.75f, 0.5f));
  s.sphere->transform().SetPosition(Vec3(1.2f, 0.02f + s.sphereRadius, -1.0f));

  // The bowl standing open side up, tipped toward the camera so its glaze inside and out shows;
  // lifted until its lowest point rests on the mat.
  const float bowlR = 1.25f;
  auto bowlMesh = Mesh::HemisphereShell(bowlR, 0.08f, 24, 72);
  s.bowl = Shape(e, "Bowl", bowlMesh, Lit(Color(0.2f, 0.36f, 0.62f, 1), 0.8f, 0.55f));
  s.bowl->transform().SetEulerAngles(Vec3(180 - 35, 0, 0));
  float lowest = 1e9f;
  for (const Vec3& v : bowlMesh->vertices()) lowest = std::min(lowest, (s.bowl->transform().rotation() * v).y);
  s.bowl->transform().SetPosition(Vec3(2.7f, 0.02f - lowest, 1.5f));

  s.badgeRect = Rect{16, 16, 150, 36};
  s.badgeColor = Color(0.96f, 0.85f, 0.35f, 0.9f);
  s.badge = e.CreateObject("Badge");
  auto* badge = s.badge->AddComponent<DemoBadge>();
  badge->rect = s.badgeRect;
  badge->color = s.badgeColor;
  return s;
}

}  // namespace tv
