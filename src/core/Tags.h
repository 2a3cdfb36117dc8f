// Tags: the project's tag names, as scene objects carry them and the ball reads them on what it meets.
#pragma once

struct Tags {
    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* RESPAWN = "Respawn";
    static constexpr const char* FINISH = "Finish";
    static constexpr const char* EDITOR_ONLY = "EditorOnly";
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* GAME_CONTROLLER = "GameController";
    static constexpr const char* WALL = "Wall";
    static constexpr const char* FLOOR = "Floor";
    static constexpr const char* COIN = "Coin";
    static constexpr const char* OBSTACLE = "Obstacle";
    static constexpr const char* DIRECTION_SWITCH = "DirectionSwitch";
};
