// Camera maths with the null renderer (no GL): world → screen → ray round trips, points on a
// plane under a pixel, the picture's handedness and which camera is the main one.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace tv {
namespace {

// One camera placement, in world units and degrees. The name becomes the suffix of each test's
// name, so it must be unique and hold only letters, digits or underscores.
struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;
  bool orthographic;
};

// Runs each test once per pose on a tagged main camera. The pixel numbers in the tests rely on the
// starting screen of 800 by 480, whose centre is (400, 240).
class CameraMath : public ::testing::TestWithParam<Pose> {
 protected:
  void SetUp() override {
    InstallNullRenderer(engine);
    GameObject* o = engine.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(GetParam().position);
    o->transform().SetEulerAngles(GetParam().euler);
    cam = o->AddComponent<Camera>();
    cam->orthographic = GetParam().orthographic;
    cam->fieldOfView = 55;
    engine.Awaken();
  }
  Engine engine;
  Camera* cam = nullptr;
};

// Each point must lie in front of the camera in every pose, as the round trip expects a positive
// distance along the ray. From (0, 7, -8) pitched 42 degrees down, the origin is about 10.6 deep.
const Vec3 kPoints[] = {{0, 0, 0}, {1.5f, 0.2f, -0.7f}, {-2, 1, 1}, {0.3f, -0.4f, 2.5f}};

TEST_P(CameraMath, WorldToScreenToRayComesBackThroughThePoint) {
  const Vec3 forward = cam->transform().forward();
  for (const Vec3& p : kPoints) {
    const Vec3 s = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(s.z, glm::dot(p - cam->transform().position(), forward), 1e-3f);  // depth along the view
    const Ray ray = cam->ScreenPointToRay(Vec2(s));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The direction has unit length, so t picks the point of the ray nearest to p, and what is
    // left between the two is how far the ray misses.
    const float t = glm::dot(p - ray.origin, ray.direction);
    EXPECT_GT(t, 0) << "point lies in front of the ray's origin";
    EXPECT_LT(glm::length(ray.GetPoint(t) - p), 1e-3f) << "ray misses " << p.x << "," << p.y << "," << p.z;
    const Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_LT(glm::length(back - p), 1e-3f);
  }
}

TEST_P(CameraMath, PixelRayMeetsTheTablePlaneWhereThePointProjectsBack) {
  // Pick a screen point, cast onto the plane y = 0, project the hit back: the same pixel.
  for (Vec2 px : {Vec2(400, 240), Vec2(120, 80), Vec2(700, 300)}) {
    const Ray ray = cam->ScreenPointToRay(px);
    ASSERT_LT(ray.direction.y, 0) << "pose must look down at the table";
    // Solves origin.y + t * direction.y = 0: from a height of 7 with direction.y at -0.5, t is 14.
    // The assertion above keeps the divisor from being zero and t from pointing behind the camera.
    const Vec3 hit = ray.GetPoint(-ray.origin.y / ray.direction.y);
    EXPECT_NEAR(hit.y, 0, 1e-4f);
    const Vec3 s = cam->WorldToScreenPoint(hit);
    EXPECT_NEAR(s.x, px.x, 0.05f);
    EXPECT_NEAR(s.y, px.y, 0.05f);
    // And ScreenToWorldPoint at that depth lands on the same spot.
    EXPECT_LT(glm::length(cam->ScreenToWorldPoint(Vec3(px, s.z)) - hit), 1e-3f);
  }
}

TEST_P(CameraMath, WithAGroundPlaneDepthZeroIsThePlanePointUnderThePixel) {
  cam->groundPlaneY = 0.43f;
  for (Vec2 px : {Vec2(400, 100), Vec2(120, 60), Vec2(700, 200)}) {
    const Vec3 p = cam->ScreenToWorldPoint(Vec3(px, 0));
    EXPECT_NEAR(p.y, 0.43f, 1e-4f) << GetParam().name;
    const Vec3 s = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(s.x, px.x, 0.05f) << GetParam().name;
    EXPECT_NEAR(s.y, px.y, 0.05f) << GetParam().name;
  }
  // Any other depth still measures from the camera.
  const Vec3 far = cam->ScreenToWorldPoint(Vec3(400, 240, 10));
  // At the centre pixel, depth and distance agree, so 10 deep is about 10 away; towards the edges
  // a perspective camera would put the point farther off.
  EXPECT_NEAR(glm::length(far - cam->transform().position()), 10, 1.0f);
  cam->groundPlaneY.reset();
  // With the plane cleared, depth 0 is the camera itself. This holds for the orthographic pose too
  // only because the pixel is the centre one.
  EXPECT_LT(glm::length(cam->ScreenToWorldPoint(Vec3(400, 240, 0)) - cam->transform().position()), 1e-3f);
}

TEST_P(CameraMath, PointsMappedWithTheCallersPoseAnswerExactlyAsOneByOne) {
  // Callers mapping many points a frame (text outlines) work the camera's pose out once.
  for (bool ground : {false, true}) {
    // The order false, true matters: the first pass needs the plane unset, and nothing clears it
    // between passes.
    if (ground) cam->groundPlaneY = 0.43f;
    const Mat4 toWorld = cam->cameraToWorldMatrix();
    // Equality is exact, so both overloads must come to the same bits. The two points of depth 0
    // land on the ground plane in the second pass only.
    for (Vec3 s : {Vec3(400, 240, 3), Vec3(12, 470, 0.5f), Vec3(700, 200, 0), Vec3(120, 60, 0)})
      EXPECT_EQ(cam->ScreenToWorldPoint(s, toWorld), cam->ScreenToWorldPoint(s)) << GetParam().name << " " << ground;
  }
  cam->groundPlaneY.reset();
}

// A mirrored projection with a matching inverse would still pass the round trips; this pins the
// directions themselves. Screen y grows upwards.
TEST_P(CameraMath, RightIsRightAndUpIsUpOnScreen) {
  const Transform& t = cam->transform();
  const Vec3 ahead = t.position() + t.forward() * 5.0f;
  const Vec3 centre = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 400, 0.01f);
  EXPECT_NEAR(centre.y, 240, 0.01f);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + t.right()).x, 400 + 1);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + t.up()).y, 240 + 1);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraMath,
                         ::testing::Values(Pose{"AboveAtAnAngle", {0, 7, -8}, {42, 0, 0}, false},
                                           Pose{"TurnedAndRolled", {3, 5, 4}, {60, 215, 12}, false},
                                           Pose{"Orthographic", {0, 10, -2}, {75, 10, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, AspectFollowsTheScreen) {
  Engine engine;
  InstallNullRenderer(engine);
  auto* cam = engine.CreateObject("c")->AddComponent<Camera>();
  EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 480.0f);
  engine.screen().width = 1080;
  engine.screen().height = 1920;
  EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
  // The camera was made before the resize, so the new width must reach the projection as well: a
  // point straight ahead lands at 1080 / 2 = 540.
  EXPECT_NEAR(cam->WorldToScreenPoint(cam->transform().forward() * 3.0f).x, 540, 1e-3f);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Engine engine;
  GameObject* untagged = engine.CreateObject("side");
  untagged->AddComponent<Camera>();
  GameObject* first = engine.CreateObject("first");
  first->SetTag("MainCamera");
  Camera* firstCam = first->AddComponent<Camera>();
  GameObject* second = engine.CreateObject("second");
  second->SetTag("MainCamera");
  Camera* secondCam = second->AddComponent<Camera>();
  engine.Awaken();

  EXPECT_EQ(Camera::main(), firstCam);
  firstCam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), secondCam);
  // The second camera stays enabled, but its object is inactive, so it no longer counts; the
  // untagged one never stands in.
  second->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  firstCam->SetEnabled(true);
  EXPECT_EQ(Camera::main(), firstCam);
  engine.Destroy(first);
  // The question is asked only after a frame has run since Destroy. The tagged camera still left
  // is on an inactive object.
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraView, FollowsEveryMoveOfTheCameraOrWhatItHangsFrom) {
  // The view is kept between asks while the camera stands still; any move must show at once.
  Engine engine;
  InstallNullRenderer(engine);
  GameObject* rig = engine.CreateObject("Rig");
  GameObject* o = engine.CreateObject("Main Camera", &rig->transform());
  o->SetTag("MainCamera");
  auto* cam = o->AddComponent<Camera>();
  engine.Awaken();
  // Works the view out anew from the world pose. The z flip turns the engine's forward +z into the
  // view's -z: a point 5 ahead ends at z = -5.
  auto fresh = [&] {
    const Transform& t = o->transform();
    const Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
  };
  // The moves add up in this order. The last two touch only the parent, so a view kept by the
  // camera's local pose alone would go stale there.
  const std::function<void()> moves[] = {
      [&] { o->transform().SetPosition(Vec3(0, 5, -10)); },
      [&] { o->transform().SetEulerAngles(Vec3(30, 10, 0)); },
      [&] { rig->transform().SetPosition(Vec3(2, 0, 1)); },
      [&] { rig->transform().SetEulerAngles(Vec3(0, 90, 0)); },
  };
  for (const auto& move : moves) {
    // Asking before the move fills the kept view, so that a stale one would show up after it.
    const Mat4 before = cam->worldToCameraMatrix();
    EXPECT_EQ(cam->worldToCameraMatrix(), before) << "asked again, unmoved";
    move();
    const Mat4 now = cam->worldToCameraMatrix();
    EXPECT_NE(now, before);
    EXPECT_EQ(now, fresh());
  }
}

}  // namespace
}  // namespace tv
