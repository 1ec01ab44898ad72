/*
 * Fills a world with a stunt course and returns the camera that looks at it. Placement uses no
 * random numbers: the bends, tree spots and tree sizes come from loop indices, so equal
 * descriptions give the same layout. The materials and meshes that repeat are made once before the
 * loops and shared by their renderers. A running position and heading then lay the track piece by
 * piece, and the arch, car and camera stand at fixed coordinates chosen to match its first pieces.
 */
#include "support/render/SampleScene.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureGen.h"

namespace engine::render {

GameObject* SampleScene::Build(World& world, const SampleSceneDesc& desc) {
    RenderSettings& settings = RenderSettings::Of(world);
    settings.fog = desc.fog;
    settings.fogMode = FogMode::Linear;
    settings.fogStartDistance = 30.0f;
    settings.fogEndDistance = 220.0f;
    settings.fogColor = {0.74f, 0.86f, 0.98f, 1};

    GameObject* sun = world.CreateObject("Sun");
    sun->transform.SetEulerAngles({42, 55, 0});
    sun->AddComponent<Light>()->intensity = 1.05f;

    // Ground: a large grass plane with soft patches.
    auto grass = Material::Make({0.55f, 0.80f, 0.38f, 1},
                                TextureGen::Noise(256, {0.80f, 0.92f, 0.70f, 1}, {1.0f, 1.0f, 0.9f, 1}, 3, 6, 4));
    grass->mainTextureScale = {40, 40};
    grass->specular = 0.0f;
    GameObject* ground = world.CreateObject("Ground");
    ground->transform.SetPosition({0, -0.01f, 0});
    // The ground only receives: drawing it into the shadow map would cost more than everything else.
    ground->AddComponent<MeshRenderer>(Mesh::Plane(2000, 2000, 8), grass)->castShadows = false;

    auto asphalt = Material::Make({1, 1, 1, 1}, TextureGen::Asphalt());
    asphalt->mainTextureScale = {1, 1};
    asphalt->specular = 0.15f;
    auto kerbRed = Material::Make({0.92f, 0.22f, 0.20f, 1});
    auto pillarMat = Material::Make({0.86f, 0.84f, 0.80f, 1});
    auto rampMat = Material::Make({1.0f, 0.62f, 0.10f, 1},
                                  TextureGen::Stripes(64, 4, {1, 1, 1, 1}, {0.85f, 0.85f, 0.85f, 1}, false));
    auto trunkMat = Material::Make({0.50f, 0.34f, 0.20f, 1});
    auto leafMat = Material::Make({0.20f, 0.62f, 0.28f, 1});
    leafMat->specular = 0.05f;

    const float pieceLength = 8.0f, width = 9.0f;
    // Each box is 8.7 long while the course advances 8 per piece, which gives neighbours about 0.7
    // of overlap to cover the wedge that opens on the outside of a bend.
    MeshPtr trackMesh = Mesh::Box({width, 0.6f, pieceLength + 0.7f});
    MeshPtr kerbMesh = Mesh::Box({0.5f, 0.9f, pieceLength});
    MeshPtr pillarMesh = Mesh::Cylinder(0.7f, 1.0f, 20);
    MeshPtr rampMesh = Mesh::Wedge({width - 1.0f, 1.6f, 6.0f});
    MeshPtr trunkMesh = Mesh::Cylinder(0.35f, 3.0f, 10);
    MeshPtr leafMesh = Mesh::Sphere(2.2f, 16, 10);

    GameObject* track = world.CreateObject("Track");
    Vec3 p{0, 6, 0};
    // The sine below is added to the heading, not used as the heading, so one piece turns by at
    // most 4. The sum climbs to about 89 near piece 35, is back near 0 around piece 70, and then
    // repeats.
    float yaw = 0;
    for (int i = 0; i < desc.trackPieces; ++i) {
        // A gentle winding course; pieces overlap so the turns leave no gaps.
        yaw += 4.0f * std::sin(static_cast<float>(i) * 0.09f);
        const Quat rot = math::FromEuler({0, yaw, 0});
        GameObject* piece = world.CreateObject("Piece", track);
        // Every other piece sits a hair lower, so the overlapping ends do not fight over depth.
        piece->transform.SetPositionAndRotation(p - Vec3(0, (i % 2) * 0.015f, 0), rot);
        piece->AddComponent<MeshRenderer>(trackMesh, asphalt);
        for (float side : {-1.0f, 1.0f}) {
            GameObject* kerb = world.CreateObject("Kerb", piece);
            // Half the track's width plus half the kerb's own 0.5 gives 4.75, so the kerb stands
            // against the side of the track. As a child of the piece it follows the piece's turn
            // and height.
            kerb->transform.SetLocalPosition({side * (width * 0.5f + 0.25f), 0.15f, 0});
            kerb->AddComponent<MeshRenderer>(kerbMesh, (i % 2 == 0) ? kerbRed : pillarMat);
        }
        if (i % 2 == 0 && p.y > 1.0f) {
            GameObject* pillar = world.CreateObject("Pillar", track);
            // Pillars hang under the track object, not the piece, and so stay clear of the piece's
            // rotation. The mesh is made 1 high, which makes scale y the pillar's length: at p.y =
            // 6 the length is 5.7 and the centre lies at 2.7. The course turns only about y, so
            // p.y keeps its starting value.
            pillar->transform.SetPosition({p.x, p.y * 0.5f - 0.3f, p.z});
            pillar->transform.SetLocalScale({1, p.y - 0.3f, 1});
            pillar->AddComponent<MeshRenderer>(pillarMesh, pillarMat);
        }
        // Pieces 7, 22, 37 and so on get a ramp, eight of them with the default 120 pieces.
        if (i % 15 == 7) {
            GameObject* ramp = world.CreateObject("Ramp", piece);
            // Half the track's 0.6 thickness plus half the wedge's 1.6 height rests the ramp on
            // the driving surface.
            ramp->transform.SetLocalPosition({0, 0.3f + 0.8f, 0});
            ramp->AddComponent<MeshRenderer>(rampMesh, rampMat);
        }
        // Advances along the piece's own forward axis, and only after the piece and its pillar
        // have used p.
        p += rot * Vec3(0, 0, pieceLength);
    }

    if (desc.trees) {
        for (int i = 0; i < 60; ++i) {
            const float a = static_cast<float>(i) * 2.4f;
            // 37 and 90 share no factor, so the 60 trees get 60 different distances between 25 and
            // 114: the first four are 25, 62, 99 and 46.
            const float r = 25.0f + static_cast<float>((i * 37) % 90);
            const Vec3 at{std::cos(a) * r, 0, std::sin(a) * r + 60.0f};
            GameObject* tree = world.CreateObject("Tree");
            tree->transform.SetPosition(at);
            // Five sizes in turn, from 0.8 to 1.4. The scale sits on the parent, so trunk and
            // leaves keep their proportions and still meet.
            const float s = 0.8f + static_cast<float>(i % 5) * 0.15f;
            tree->transform.SetLocalScale(Vec3(s));
            GameObject* trunk = world.CreateObject("Trunk", tree);
            // Half the trunk's height of 3, which puts its foot at the tree's origin on the
            // ground.
            trunk->transform.SetLocalPosition({0, 1.5f, 0});
            trunk->AddComponent<MeshRenderer>(trunkMesh, trunkMat);
            GameObject* leaves = world.CreateObject("Leaves", tree);
            leaves->transform.SetLocalPosition({0, 4.2f, 0});
            leaves->AddComponent<MeshRenderer>(leafMesh, leafMat);
        }
    }

    // Finish arch with a checker banner near the start, so the camera sees it.
    auto checker = Material::Make({1, 1, 1, 1}, TextureGen::Checker(128, 8, {0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}));
    checker->mainTextureScale = {4, 1};
    GameObject* arch = world.CreateObject("FinishArch");
    // 6.3 is the top of the track: centre height 6 plus half of 0.6. At z = 26 the course has
    // turned by only about 2, so an arch set square to the z axis still fits across it.
    arch->transform.SetPosition({0, 6.3f, 26});
    for (float side : {-1.0f, 1.0f}) {
        GameObject* post = world.CreateObject("Post", arch);
        post->transform.SetLocalPosition({side * (width * 0.5f + 0.8f), 3.0f, 0});
        post->AddComponent<MeshRenderer>(Mesh::Box({0.6f, 6.0f, 0.6f}), kerbRed);
    }
    GameObject* banner = world.CreateObject("Banner", arch);
    banner->transform.SetLocalPosition({0, 5.6f, 0});
    banner->AddComponent<MeshRenderer>(Mesh::Box({width + 2.2f, 1.2f, 0.3f}), checker);
    if (desc.confetti) {
        GameObject* fx = world.CreateObject("Confetti");
        fx->transform.SetPosition({-1.0f, 7.0f, 16.0f});
        auto* e = fx->AddComponent<ParticleEmitter>();
        e->burstCount = 250;
    }

    // A car-sized block on the start line.
    GameObject* car = world.CreateObject("Car");
    // The body is 0.9 high and centred 0.55 above the track, which leaves a gap of 0.1 beneath it.
    car->transform.SetPosition({0, 6.3f + 0.55f, 12});
    car->AddComponent<MeshRenderer>(Mesh::Box({2.0f, 0.9f, 4.2f}), Material::Make({0.15f, 0.45f, 0.95f, 1}));
    GameObject* cabin = world.CreateObject("Cabin", car);
    cabin->transform.SetLocalPosition({0, 0.75f, -0.3f});
    cabin->AddComponent<MeshRenderer>(Mesh::Box({1.7f, 0.6f, 2.0f}), Material::Make({0.92f, 0.95f, 1.0f, 1}));

    GameObject* camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform.SetPosition({-6, 11.5f, -2});
    camera->transform.LookAt({0, 6.5f, 22});
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 60;
    // Lies well past the fog's end at 220, so with fog on, distant things have taken the fog
    // colour before the far plane cuts them.
    cam->farClipPlane = 400;
    return camera;
}

}  // namespace engine::render
