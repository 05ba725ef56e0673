#pragma once
// The measures of one skill type in one play, from the tally of its
// GamePlaySkill row: accuracy (how much of the eaten candies were right,
// blended with how much of the board's right candies were found and wrong
// ones avoided) and speed in candies a minute. Pure functions of the row
// and its play's duration; the end of play and the migrations store them.
#include "data/model/GamePlaySkill.h"

namespace quorvane {

class GamePlaySkillMeasures {
public:
    // Percent of the eaten candies that were right.
    static double computeAccuracyIndividual(const GamePlaySkill& row);
    // Percent of the board's right candies found less percent of its wrong
    // candies eaten; may fall below 0 or above 100.
    static double computeAccuracyWithMissed(const GamePlaySkill& row);
    // The mean of the two, rounded away from zero to two fraction digits.
    static double computeAccuracy(const GamePlaySkill& row);
    // Right candies a minute (whole, cut off) while the board had any, else
    // wrong candies avoided a minute; 0 for a play of no duration.
    static double computeSpeed(const GamePlaySkill& row);
};

} // namespace quorvane
