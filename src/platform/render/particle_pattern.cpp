/*
 * Turns an effect kind and its playing time into a list of particles. The kind picks a style; each
 * particle's age follows from the time, and its place, size and colour from that age and its fixed
 * hash values. Nothing is stored between calls, so moments can be evaluated in any order.
 * Particles outside their life are left out, so the list can be shorter than the style's count, or
 * empty.
 */
#include "platform/render/particle_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace pitfolk {

namespace {

constexpr float kTwoPi = 6.2831853f;

enum class Shape { Helix, Flames, Ring, Puff, Confetti };

struct Style {
  Shape shape;
  int count;
  float life;
  bool streams;  // emits all the time (ages spread over the life), else all at once
};

Style StyleOf(std::string_view kind) {
  if (kind == "dna") return {Shape::Helix, 24, 1.2f, true};
  if (kind == "fever") return {Shape::Flames, 40, 1.0f, true};
  if (kind == "size_boost" || kind == "aura" || kind == "x2") return {Shape::Ring, 30, 1.2f, true};
  if (kind == "puff" || kind == "spawn") return {Shape::Puff, 18, 0.9f, false};
  return {Shape::Confetti, 36, 1.2f, false};
}

// Fixed random numbers per particle, in [0, 1).
float Hash(int i, int k) {
  std::uint32_t h =
      static_cast<std::uint32_t>(i) * 0x9E3779B1u + static_cast<std::uint32_t>(k) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216, just under 1.
  return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

const glm::vec4 kConfetti[5] = {{1.0f, 0.84f, 0.2f, 1.0f},
                                {0.95f, 0.3f, 0.35f, 1.0f},
                                {0.3f, 0.8f, 0.45f, 1.0f},
                                {0.3f, 0.6f, 1.0f, 1.0f},
                                {0.9f, 0.5f, 1.0f, 1.0f}};

}  // namespace

void ParticlePattern::Evaluate(std::string_view kind, float playedFor, bool loop, float duration,
                               glm::vec4 color, std::vector<Particle>& out) {
  out.clear();
  const Style style = StyleOf(kind);
  // A one-shot effect set to play shorter than its particles' life cuts them short.
  const float life = !loop && duration > 0.0f ? std::min(style.life, duration) : style.life;
  for (int i = 0; i < style.count; ++i) {
    float age = 0.0f;
    if (style.streams) {
      const float start = life * static_cast<float>(i) / static_cast<float>(style.count);
      // A one-shot stream builds up gradually: with a life of 1.2 and 24 particles, number 12
      // waits until 0.6.
      if (!loop && playedFor < start) continue;
      // The added lives keep the argument of fmod from going negative, which would give a negative
      // age. A loop at 0.3 with start 0.6 gets 0.3 - 0.6 + 9.6 = 9.3 and so an age of 0.9: it
      // looks full from its first frame.
      age = std::fmod(playedFor - start + life * 8.0f, life);
    } else {
      age = playedFor;
    }
    if (age < 0.0f || age >= life) continue;
    const float u = age / life;
    const float r1 = Hash(i, 1), r2 = Hash(i, 2), r3 = Hash(i, 3), r4 = Hash(i, 4);
    Particle p;
    p.color = color;
    switch (style.shape) {
      case Shape::Helix: {
        const float a = r1 * kTwoPi + age * 5.0f;
        const float radius = 0.25f + 0.15f * r2;
        p.offset = {std::cos(a) * radius, age * 1.1f, std::sin(a) * radius};
        p.size = 0.09f * (1.0f - 0.5f * u);
        p.color.a *= 1.0f - u * u;
        break;
      }
      case Shape::Flames: {
        p.offset = {(r1 - 0.5f) * 2.0f, age * 1.4f + r3 * 0.2f, (r2 - 0.5f) * 2.0f};
        p.size = 0.14f * (1.0f - u);
        p.color = glm::mix(color, glm::vec4(1.0f, 0.9f, 0.3f, color.a), r4 * 0.6f);
        p.color.a *= 1.0f - u;
        break;
      }
      case Shape::Ring: {
        const float a = r1 * kTwoPi;
        const float radius = 0.3f + u * 0.7f;
        p.offset = {std::cos(a) * radius, 0.1f + u * 0.4f + r2 * 0.1f, std::sin(a) * radius};
        p.size = 0.07f + 0.03f * r3;
        p.color.a *= 1.0f - u;
        break;
      }
      case Shape::Puff: {
        // The y part is at least 0.1, so the vector cannot be zero when it is normalized.
        const glm::vec3 dir = glm::normalize(glm::vec3(r1 - 0.5f, r2 * 0.6f + 0.1f, r3 - 0.5f));
        // The push outward slows down: at age 0.25 it has covered 63% of its 0.8 units, while the
        // upward drift stays steady.
        p.offset = dir * (1.0f - std::exp(-age * 4.0f)) * 0.8f + glm::vec3(0.0f, age * 0.4f, 0.0f);
        p.size = 0.2f + u * 0.35f;
        p.color = glm::mix(color, glm::vec4(1.0f), r4 * 0.3f);
        p.color.a *= (1.0f - u) * 0.8f;
        break;
      }
      case Shape::Confetti: {
        const float a = r1 * kTwoPi;
        const float speed = 1.6f + r2 * 1.2f;
        const glm::vec3 dir(std::cos(a) * 0.6f, 0.8f + r3 * 0.4f, std::sin(a) * 0.6f);
        // Thrown up, then pulled down by the squared term. The slowest piece rises at 0.8 * 1.6 =
        // 1.28, peaks near age 0.29 and is back at the origin's height near 0.58.
        p.offset = dir * speed * age + glm::vec3(0.0f, -2.2f * age * age, 0.0f);
        p.size = 0.07f + 0.04f * r4;
        p.color = kind == "reward" ? kConfetti[i % 5] : glm::mix(color, kConfetti[i % 5], 0.35f);
        p.color.a *= 1.0f - u * u;
        break;
      }
    }
    out.push_back(p);
  }
}

}  // namespace pitfolk
