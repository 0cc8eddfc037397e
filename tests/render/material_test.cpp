// Materials shared and copied, and the resource store's textures by name, folder and file.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/resources.h"

namespace tv {
namespace {

TEST(MeshRendererMaterials, MaterialIsAPrivateCopyMadeOnce) {
  Engine engine;
  auto shared = std::make_shared<Material>(ShaderKind::Lit, Color(1, 0, 0, 1));
  auto* a = engine.CreateObject("a")->AddComponent<MeshRenderer>(shared);
  auto* b = engine.CreateObject("b")->AddComponent<MeshRenderer>(shared);

  MaterialPtr mine = a->material();
  EXPECT_NE(mine, shared);
  EXPECT_EQ(a->material(), mine) << "second request returns the same copy";
  EXPECT_EQ(a->sharedMaterial(), mine) << "the renderer now draws with its copy";
  mine->color = Color(0, 1, 0, 1);
  EXPECT_EQ(shared->color, Color(1, 0, 0, 1));
  EXPECT_EQ(b->sharedMaterial(), shared);

  // Assigning a shared material again makes the next material() request copy that one.
  auto other = std::make_shared<Material>(ShaderKind::Unlit);
  a->SetSharedMaterial(other);
  EXPECT_NE(a->material(), other);
  EXPECT_EQ(a->material()->shader, ShaderKind::Unlit);
}

TEST(MeshRendererMaterials, CopiedObjectsKeepSharedMaterialsSharedAndOwnCopiesApart) {
  Engine engine;
  auto shared = std::make_shared<Material>();
  GameObject* original = engine.CreateObject("orig");
  auto* r = original->AddComponent<MeshRenderer>(shared);
  r->sharedMaterials.push_back(shared);
  const MaterialPtr own = r->materials()[0];  // both entries become private copies
  engine.Awaken();

  GameObject* copy = engine.Instantiate(original);
  auto* rc = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(rc, nullptr);
  ASSERT_EQ(rc->sharedMaterials.size(), 2u);
  EXPECT_NE(rc->sharedMaterials[0], own) << "a private copy is copied again";
  rc->material()->color = Color(0, 0, 1, 1);
  EXPECT_EQ(own->color, Color(1, 1, 1, 1));

  auto* plain = engine.CreateObject("plain")->AddComponent<MeshRenderer>(shared);
  engine.Awaken();
  auto* plainCopy = engine.Instantiate(plain->gameObject())->GetComponent<MeshRenderer>();
  EXPECT_EQ(plainCopy->sharedMaterial(), shared);
}

class ResourceStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::Clear();
    // A folder of each test's own: the tests may run at the same time.
    dir = std::filesystem::path(TARVONA_BINARY_DIR) /
          (std::string("render_resources_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Textures");
  }
  void TearDown() override { Resources::Clear(); }
  std::filesystem::path dir;
};

TEST_F(ResourceStore, NamesAndFoldersFindRegisteredTextures) {
  auto t1 = Texture2D::Solid(Color(1)), t2 = Texture2D::Solid(Color(0.5f)), t3 = Texture2D::Solid(Color(0));
  Resources::Add("Textures/OrvikLogo/logo_02", t2);
  Resources::Add("Textures/OrvikLogo/logo_01", t1);
  Resources::Add("Textures/OrvikLogo2/other", t3);
  EXPECT_EQ(Resources::LoadTexture("Textures/OrvikLogo/logo_01"), t1);
  EXPECT_EQ(t1->name(), "Textures/OrvikLogo/logo_01");
  EXPECT_EQ(Resources::LoadTexture("Textures/none"), nullptr);
  EXPECT_EQ(Resources::LoadAllTextures("Textures/OrvikLogo"), (std::vector<TexturePtr>{t1, t2}));
  EXPECT_EQ(Resources::LoadAllTextures("Textures/OrvikLogo/"), (std::vector<TexturePtr>{t1, t2}));
}

TEST_F(ResourceStore, PngFilesRoundTripWithTheBottomRowFirst) {
  // 2x2: bottom row red, green; top row blue, half-transparent white.
  const std::vector<uint8_t> px{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  const auto path = dir / "Textures" / "quad.png";
  ASSERT_TRUE(WritePng(path.string(), 2, 2, px));
  // The file itself, read by libpng, holds the top row first (as every picture viewer shows it).
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str()));
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> file(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, file.data(), 0, nullptr));
  const std::vector<uint8_t> topRowFirst{0, 0, 255, 255, 255, 255, 255, 128, 255, 0, 0, 255, 0, 255, 0, 255};
  EXPECT_EQ(file, topRowFirst);
  Resources::AddSearchPath(dir.string());
  TexturePtr t = Resources::LoadTexture("Textures/quad");  // found as quad.png under the folder
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->pixels(), px);
  EXPECT_EQ(Resources::LoadTexture("Textures/quad"), t) << "kept once loaded";
}

TEST_F(ResourceStore, DamagedFilesAndEscapingNamesGiveNothing) {
  std::ofstream(dir / "Textures" / "broken.png") << "not a png at all";
  Resources::AddSearchPath((dir / "Textures").string());
  EXPECT_EQ(Resources::LoadTexture("broken"), nullptr);
  EXPECT_EQ(Resources::LoadTextureFromFile((dir / "missing.png").string()), nullptr);
  // A real picture one folder up is never reached by climbing out of the search folder.
  ASSERT_TRUE(WritePng((dir / "secret.png").string(), 1, 1, {1, 2, 3, 255}));
  EXPECT_EQ(Resources::LoadTexture("../secret"), nullptr);
  EXPECT_FALSE(WritePng((dir / "short.png").string(), 4, 4, {1, 2, 3}));
}

}  // namespace
}  // namespace tv
