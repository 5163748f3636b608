// Fixed numbers that several topics share.
#pragma once

#include "engine/maths.h"

namespace quennet {

/// The time unit of short interface animations, in seconds.
inline constexpr float AniFrameTime = 0.033f;
inline constexpr float drawTimeGap = 0.15f;

/// Copies of a card have its id plus a multiple of this.
inline constexpr int CopyCardIdGap = 1000;
inline constexpr int CharaLvMax = 15;

/// Half the screen's height, in units.
inline constexpr float UICamSize = 11.5f;
inline constexpr float DefaultMapCamDis = 11.2445545f;
/// The half-life with which the map camera follows, in seconds.
inline constexpr float DEFAULT_MAP_CAM_FOLLOW_HL = 0.24f;

inline constexpr float sceneCardXSpacing = 0.47f;
inline const Vec3 EnemyPos_Far{0, 0, 1.5f};
inline const Vec3 EnemyPos_Close{0, 0, 0};
inline const Vec3 BattleDfts_cardScale{1, 1, 1};
inline const Vec3 BattleDfts_playerPos{0, 0, -3.5f};
inline const Vec3 BattleDfts_stageCamPos{0, 8.8f, -9};

// Where the bars slide in from. `ScreenFit` has the places that depend on the screen.
inline const Vec2 root_rune_fromAP{0.3f, 4.7f};
inline const Vec2 root_talisman_fromAP{0.3f, 4.7f};
inline const Vec2 root_giftRune_fromAP{0.4f, 1};
inline const Vec2 battleCtn_fromAP{0, 6};
inline const Vec2 battleCtn_targetAP{0, 0};

}  // namespace quennet
