// The mesh pass of a camera: collect, sort, skin, shadow map, opaque, sky, transparent.
#include "platform/render/internal/GlRendererImpl.h"

namespace platform {

using namespace gl;

// Draws one camera's view: it culls the world's renderers into lists of casters, opaque and
// transparent items, then turns runs of like items into instanced draws. RenderCamera drives the
// order: collect, upload skinned vertices, sort, upload instances, shadow map, opaque, sky,
// transparent, quads. The lists and scratch buffers are shared members refilled for each camera,
// so nothing in them outlives one RenderCamera call. An item's place in the sorted lists is also
// its place in the instance buffer, so no list may change between UploadInstances and the last
// draw. Passes hand GL state to each other: each one that turns off culling or depth writes turns
// them back on.
int GLRenderer::Impl::SkinVertices(const SkinnedMeshRenderer& r, const Mesh& mesh) {
  r.ComputeSkinMatrices(skinScratch);
  // An index rather than a pointer, because the next character's resize may move the vector. It
  // counts vertices, not bytes.
  const int base = static_cast<int>(skinnedVerts.size());
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& w = mesh.boneWeights();
  skinnedVerts.resize(skinnedVerts.size() + v.size());
  MeshVertex* out = skinnedVerts.data() + base;
  const size_t bones = skinScratch.size();
  for (size_t i = 0; i < v.size(); ++i) {
    Mat4 m(0.0f);
    for (int k = 0; k < 4; ++k) {
      const float wk = w[i].weight[static_cast<size_t>(k)];
      const size_t b = w[i].boneIndex[static_cast<size_t>(k)];
      // Blends the bone matrices by weight and skips indices past the skin matrices. Weights are
      // used as they stand, so they need to sum to 1: a sum of 0.9 would pull the vertex to 0.9 of
      // its place.
      if (wk > 0.0f && b < bones) m += skinScratch[b] * wk;
    }
    out[i].position = Vec3(m * Vec4(v[i], 1.0f));
    out[i].normal = glm::mat3(m) * n[i];
    out[i].uv = uv[i];
  }
  return base;
}

// One upload holds the vertices of all characters collected for this camera, so it has to run
// after Collect and before the first draw.
void GLRenderer::Impl::UploadSkinned() {
  if (!skinnedVerts.empty()) skinRing.Upload(skinnedVerts.data(), skinnedVerts.size() * sizeof(MeshVertex));
}

// Decides view and shadow separately for each renderer. One behind the camera but inside the
// light's frustum becomes a caster without any colour item, and still counts as culled in the
// statistics.
void GLRenderer::Impl::Collect(RenderWorld& world, const Camera& cam, const Frustum& frustum,
                               const Frustum* shadowFrustum, const Vec3& camPos, const Vec3& camForward) {
  opaque.clear();
  transparent.clear();
  casters.clear();
  skinnedVerts.clear();
  for (size_t ri = 0; ri < world.renderers.size(); ++ri) {
    RendererComponent* r = world.renderers[ri];
    const Mesh* mesh = r->mesh();
    // Renderers dropped here count neither as visible nor as culled.
    if (!mesh || mesh->indexCount() == 0 || !LayerVisible(cam.cullingMask, *r)) continue;
    const Bounds b = r->bounds();
    const bool inView = frustum.Visible(b) && r->shadowCastingMode != ShadowCastingMode::ShadowsOnly;
    const bool casts = shadowFrustum && r->shadowCastingMode != ShadowCastingMode::Off && shadowFrustum->Visible(b);
    if (inView)
      ++building.visibleRenderers;
    else
      ++building.culledRenderers;
    auto* skinned = mesh->isSkinned() ? dynamic_cast<SkinnedMeshRenderer*>(r) : nullptr;
    // Leaves before the costly part: only what is seen or casts a shadow gets skinned.
    if (!inView && !casts) continue;
    Instance inst;
    inst.model = r->transform().localToWorldMatrix();
    // The y component carries the receive-shadows flag per instance, so renderers that differ only
    // in it can still share a draw.
    inst.extra = Vec4(0.0f, r->receiveShadows ? 1.0f : 0.0f, 0.0f, 0.0f);
    // Vertices without weights for every vertex cannot be skinned: drawn rigid.
    const bool canSkin = skinned && mesh->boneWeights().size() == mesh->vertices().size() &&
                         mesh->normals().size() == mesh->vertices().size() &&
                         mesh->uv().size() == mesh->vertices().size();
    // Skinned once per renderer; all its sub-mesh items and its caster reuse the same base vertex.
    // -1 marks a rigid item.
    const int baseVertex = canSkin ? SkinVertices(*skinned, *mesh) : -1;
    // The skinned positions are drawn with an identity model matrix, so the skin matrices must
    // already lead to world space.
    if (canSkin) inst.model = Mat4(1.0f);
    // Distance along the view direction, not straight-line distance: with the camera at the origin
    // looking along +Z, a centre at (3, 0, 4) has depth 4, not 5.
    const float depth = glm::dot(b.center - camPos, camForward);
    const auto& mats = r->sharedMaterials();
    bool anyOpaque = false;
    // Sub-meshes beyond the last material get no colour item: three sub-meshes with two materials
    // give two slots.
    const size_t slots = std::min(mats.size(), mesh->subMeshes().size());
    for (size_t s = 0; s < slots; ++s) {
      const Material* m = mats[s].get();
      if (!m || mesh->subMeshes()[s].indexCount == 0) continue;
      // Worked out before the view test, because an off-screen caster needs the answer too.
      anyOpaque = anyOpaque || !m->transparent();
      if (!inView) continue;
      DrawItem item{mesh, m, static_cast<uint32_t>(s), baseVertex, depth, inst};
      (m->transparent() ? transparent : opaque).push_back(item);
    }
    // Only opaque surfaces cast shadows.
    if (casts && anyOpaque) casters.push_back({mesh, nullptr, 0, baseVertex, depth, inst});
  }
}

// Points the instance attributes at record `first`, which stands in for a base-instance argument
// in the draw call. The pointers are stored in the bound vertex array, so the mesh's array has to
// be bound beforehand.
void GLRenderer::Impl::BindInstances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceRing.buffer());
  const size_t base = first * sizeof(Instance);
  // A matrix attribute takes four locations, one per column: 5 to 8 here, with `extra` following
  // at 9.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(Vec4)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, extra)));
}

// Lays the lists end to end as casters, opaque, transparent; callers of DrawItems pass matching
// bases. With 4 casters and 10 opaque items, transparent instances start at 14. Must follow
// SortItems, or items would draw with each other's matrices.
void GLRenderer::Impl::UploadInstances() {
  instances.clear();
  for (const auto* list : {&casters, &opaque, &transparent})
    for (const DrawItem& it : *list) instances.push_back(it.instance);
  instanceRing.Upload(instances.data(), instances.size() * sizeof(Instance));
}

bool GLRenderer::Impl::SameBatch(const DrawItem& a, const DrawItem& b, bool shadow) {
  // Every skinned character has vertices of its own: one draw each.
  if (a.mesh != b.mesh || a.skinned() || b.skinned()) return false;
  // A shadow draw covers the whole mesh without a material, so the same mesh is enough there.
  return shadow || (a.material == b.material && a.subMesh == b.subMesh);
}

// Draws `count` items from `first`, merging neighbours that SameBatch accepts. For items A, A, B
// the first draw takes two instances and the second takes one. `prog` must already be in use, and
// `instanceBase` is where the whole list, not `first`, begins in the instance buffer.
void GLRenderer::Impl::DrawItems(const std::vector<DrawItem>& list, size_t first, size_t count, size_t instanceBase,
                                 const MeshProgram& prog, bool shadow) {
  const DrawItem* items = list.data() + first;
  // Starts empty on each call, so the first item of a colour pass sends its material's uniforms
  // whatever was drawn before.
  const Material* boundMaterial = nullptr;
  for (size_t i = 0; i < count;) {
    size_t j = i + 1;
    while (j < count && SameBatch(items[i], items[j], shadow)) ++j;
    const DrawItem& it = items[i];
    if (it.skinned()) {
      SkinnedVao(*it.mesh, it.baseVertex);
    } else {
      MeshVao(*it.mesh);
    }
    // Comes after the vertex array is chosen, since the pointers are recorded in it.
    BindInstances(instanceBase + first + i);
    if (!shadow && it.material != boundMaterial) {
      const Material& m = *it.material;
      glUniform4fv(prog.color, 1, glm::value_ptr(m.color()));
      glUniform1i(prog.lit, m.lit() ? 1 : 0);
      glUniform1f(prog.rim, m.rim());
      glUniform1f(prog.emission, m.emission());
      glUniform2fv(prog.texScale, 1, glm::value_ptr(m.textureScale()));
      glUniform1i(prog.hasTexture, m.mainTexture() ? 1 : 0);
      if (m.mainTexture()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture().get()));
      }
      boundMaterial = it.material;
    }
    // Casters carry no real sub-mesh, so the shadow pass draws all the mesh's indices from 0.
    const uint32_t start = shadow ? 0 : it.mesh->subMeshes()[it.subMesh].indexStart;
    const uint32_t count =
        shadow ? static_cast<uint32_t>(it.mesh->indexCount()) : it.mesh->subMeshes()[it.subMesh].indexCount;
    // The offset is in bytes with 4 per index: a start of 36 becomes 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(start) * 4), static_cast<GLsizei>(j - i));
    building.drawCalls++;
    building.triangles += static_cast<int>(count / 3 * (j - i));
    i = j;
  }
  glBindVertexArray(0);
}

// Fits an orthographic light view around a sphere ahead of the camera. For a distance of 50 the
// radius is 30 and the centre lies 25 ahead, so it reaches from 5 behind the camera to 55 in
// front.
Mat4 GLRenderer::Impl::LightMatrix(const Light& light, const Camera& cam, const Vec3& camPos,
                                   const Vec3& camForward) const {
  const float dist = std::min(light.shadowDistance, cam.farClipPlane);
  // A sphere around the part of the view nearest the camera, where shadows matter.
  const float radius = dist * 0.6f;
  Vec3 center = camPos + camForward * (dist * 0.5f);
  Vec3 dir = glm::normalize(light.direction());
  // A light pointing almost straight up or down is parallel to the usual up vector, which would
  // leave the look-at matrix undefined.
  const Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
  // The eye sits two radii back and the far plane is at four, which leaves room for casters
  // between the light and the sphere.
  Mat4 view = glm::lookAtLH(center - dir * radius * 2.0f, center, up);
  // Snap the centre to whole shadow texels so shadows do not crawl as the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(options.shadowMapSize);
  // The world origin serves as a fixed anchor. Shifting the view so the origin falls on a texel
  // corner keeps the texel grid fixed in the world. With texels of 0.03, an x of 0.10 snaps to
  // 0.09, a shift of -0.01.
  Vec4 origin = view * Vec4(0, 0, 0, 1);
  const Vec2 snapped = glm::floor(Vec2(origin) / texel) * texel;
  view = glm::translate(Mat4(1.0f), Vec3(snapped - Vec2(origin), 0.0f)) * view;
  const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
  return proj * view;
}

// Runs after the opaque items, so the depth test rejects sky behind them. Depth writes are off to
// leave the depth buffer as the later passes need it.
void GLRenderer::Impl::DrawSky(const Camera& cam, const Mat4& viewProj) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram.id);
  // The inverse takes screen positions back to the world, from which a view direction can be found
  // per pixel.
  const Mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(skyTop, 1, glm::value_ptr(Vec3(cam.skyTopColor)));
  glUniform3fv(skyHorizon, 1, glm::value_ptr(Vec3(cam.skyHorizonColor)));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  building.drawCalls++;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void GLRenderer::Impl::RenderCamera(RenderWorld& world, Camera& cam) {
  Target* target = &SceneTarget();
  if (cam.targetTexture) {
    target = TargetFor(*cam.targetTexture, true);
    if (!target) return;
  }
  // Framebuffer 0 is accepted only when the target is the screen.
  if (!target->fbo && !target->isScreen) return;
  const Target t = *target;  // TargetFor hands out scratch storage
  building.cameras++;
  const Vec3 camPos = cam.transform().position();
  const Vec3 camForward = cam.transform().forward();
  const Mat4 proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView),
                                          static_cast<float>(t.width) / static_cast<float>(std::max(1, t.height)),
                                          cam.nearClipPlane, cam.farClipPlane);
  const Mat4 viewProj = proj * cam.viewMatrix();
  const Frustum frustum = Frustum::From(viewProj);
  const Light* light = SceneLight(world);
  const bool shadows = light && light->shadows && light->shadowStrength > 0.0f && options.shadowMapSize > 0;
  const Mat4 lightVP = shadows ? LightMatrix(*light, cam, camPos, camForward) : Mat4(1.0f);
  const Frustum lightFrustum = Frustum::From(lightVP);

  // These four steps depend on their order: Collect fills the skinned vertices and lists, and
  // instances may be copied only once the lists are sorted.
  Collect(world, cam, frustum, shadows ? &lightFrustum : nullptr, camPos, camForward);
  UploadSkinned();
  SortItems();
  UploadInstances();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  // Clockwise is front, matching the winding MeshBuilder gives its triangles.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Without casters the shadow map is neither drawn nor used.
  const bool shadowed = shadows && !casters.empty();
  if (shadowed) ShadowPass(lightVP);

  // ShadowPass leaves its own framebuffer and viewport set, so the target is bound after it.
  glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo());
  glViewport(0, 0, t.width, t.height);
  Clear(cam);
  UseMeshProgram(cam, viewProj, lightVP, light, shadowed, camPos);
  DrawItems(opaque, 0, opaque.size(), casters.size(), meshProgram, false);
  if (cam.clearFlags == CameraClearFlags::Sky) DrawSky(cam, viewProj);
  TransparentPass();

  // Quads come last and therefore blend over transparent meshes, whichever is nearer.
  DrawQuads(world, cam, viewProj, camPos, camForward, frustum);
  instanceRing.Fence();
  skinRing.Fence();
  Resolve(t);
}

void GLRenderer::Impl::SortItems() {
  std::sort(casters.begin(), casters.end(), [](const DrawItem& a, const DrawItem& b) {
    // Address order means nothing in itself; it only brings equal meshes together, as SameBatch
    // merges neighbours alone.
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.skinned() != b.skinned()) return a.skinned() < b.skinned();
    return a.instance.extra.y < b.instance.extra.y;
  });
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    // Material leads, so its uniforms and texture change as seldom as possible.
    if (a.material != b.material) return a.material->id() < b.material->id();
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
    if (a.skinned() != b.skinned()) return a.skinned() < b.skinned();
    return a.instance.extra.y < b.instance.extra.y;
  });
  // Farthest first, as blending needs what lies behind to be drawn already.
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void GLRenderer::Impl::ShadowPass(const Mat4& lightVP) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, options.shadowMapSize, options.shadowMapSize);
  // Clearing depth works only while depth writes are on, which the passes of an earlier camera
  // restore.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, more on steep slopes, so surfaces do not
  // shadow themselves.
  glPolygonOffset(1.5f, 2.0f);
  glDisable(GL_CULL_FACE);  // thin and open shapes cast too
  glUseProgram(shadowProgram.id);
  glUniformMatrix4fv(shadowProgram.viewProj, 1, GL_FALSE, glm::value_ptr(lightVP));
  glUniform2f(shadowProgram.texScale, 1.0f, 1.0f);
  DrawItems(casters, 0, casters.size(), 0, shadowProgram, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

void GLRenderer::Impl::Clear(const Camera& cam) {
  switch (cam.clearFlags) {
    case CameraClearFlags::Sky:
      // Colour is left alone because DrawSky later fills the pixels no opaque item covered.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
}

// Sets the uniforms shared by a whole camera; DrawItems adds those of each material. They stay
// with the program, so TransparentPass only has to select it again.
void GLRenderer::Impl::UseMeshProgram(const Camera& cam, const Mat4& viewProj, const Mat4& lightVP, const Light* light,
                                      bool shadowed, const Vec3& camPos) {
  glUseProgram(meshProgram.id);
  glUniformMatrix4fv(meshProgram.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(meshProgram.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightVP));
  glUniform1i(meshProgram.texture, 0);
  glUniform1i(meshProgram.shadowMap, 2);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  // Unit 0 may still hold the render texture this camera draws into (the UI showed it last
  // frame): a texture bound to a program's sampler while it is drawn into is an error in a
  // browser, even unsampled.
  glActiveTexture(GL_TEXTURE0);
  TextureId(nullptr);
  glUniform1i(meshProgram.useShadow, shadowed ? 1 : 0);
  glUniform1i(meshProgram.shadowTaps, options.shadowTaps);
  const bool shadows = light && light->shadows && light->shadowStrength > 0.0f;
  glUniform1f(meshProgram.shadowStrength, shadows ? light->shadowStrength : 0.0f);
  // Without a light, a fixed white one from above and fixed ambient colours keep meshes visible.
  const Vec3 lightDir = light ? glm::normalize(light->direction()) : glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
  const Vec3 lightColor = light ? light->color * light->intensity : Vec3(1.0f);
  glUniform3fv(meshProgram.lightDir, 1, glm::value_ptr(lightDir));
  glUniform3fv(meshProgram.lightColor, 1, glm::value_ptr(lightColor));
  const Vec3 ambSky = light ? light->ambientSkyColor : Vec3(0.62f, 0.70f, 0.82f);
  const Vec3 ambGround = light ? light->ambientGroundColor : Vec3(0.46f, 0.42f, 0.44f);
  glUniform3fv(meshProgram.ambientSky, 1, glm::value_ptr(ambSky));
  glUniform3fv(meshProgram.ambientGround, 1, glm::value_ptr(ambGround));
  glUniform3fv(meshProgram.cameraPos, 1, glm::value_ptr(camPos));
  // Distant meshes fade to the colour behind them. With a far plane of 200, haze runs from 50 to
  // 200.
  const Vec3 haze = cam.clearFlags == CameraClearFlags::Sky ? Vec3(cam.skyHorizonColor) : Vec3(cam.backgroundColor);
  glUniform3fv(meshProgram.hazeColor, 1, glm::value_ptr(haze));
  glUniform1f(meshProgram.hazeStart, cam.farClipPlane * 0.25f);
  glUniform1f(meshProgram.hazeEnd, cam.farClipPlane);
}

void GLRenderer::Impl::TransparentPass() {
  if (transparent.empty()) return;
  glUseProgram(meshProgram.id);  // the sky had its own
  glEnable(GL_BLEND);
  // Alpha gets its own factors so coverage builds up correctly in a render texture: 0.5 over 0.5
  // gives 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Items still test against opaque depth but do not hide one another.
  glDepthMask(GL_FALSE);
  // One item per draw: back-to-front order matters more than batching here.
  for (size_t i = 0; i < transparent.size(); ++i)
    DrawItems(transparent, i, 1, casters.size() + opaque.size(), meshProgram, false);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace platform
