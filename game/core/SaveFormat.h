#pragma once

// The binary encodings of the objects the game saves, one specialization per
// root type. Each file holds one MS-NRBF object graph laid out exactly as
// .NET's BinaryFormatter lays out the same data (type and member names,
// record order, object ids, the shared empty string and empty array, list
// capacity, map HashSize and Version), so the files are byte-identical to the
// ones the game has always written, and every such file reads back.
//
//   Encode(value)  -> the file's bytes
//   Decode(bytes)  -> the value, or an Error naming the record and offset

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "game/core/Dictionary.h"
#include "game/core/List.h"
#include "game/core/PlayerData.h"

namespace glintora {

template <class T>
struct SaveFormat;  // no encoding for other types

template <>
struct SaveFormat<PlayerData> {
    static std::string Encode(const PlayerData& value);
    static engine::Result<PlayerData> Decode(std::string_view bytes);
};

template <>
struct SaveFormat<List<double>> {
    static std::string Encode(const List<double>& value);
    static engine::Result<List<double>> Decode(std::string_view bytes);
};

template <>
struct SaveFormat<Dictionary<double, double>> {
    static std::string Encode(const Dictionary<double, double>& value);
    static engine::Result<Dictionary<double, double>> Decode(std::string_view bytes);
};

template <>
struct SaveFormat<Dictionary<double, int>> {
    static std::string Encode(const Dictionary<double, int>& value);
    static engine::Result<Dictionary<double, int>> Decode(std::string_view bytes);
};

template <class T>
concept Savable = requires(const T& t, std::string_view bytes) {
    { SaveFormat<T>::Encode(t) } -> std::same_as<std::string>;
    { SaveFormat<T>::Decode(bytes) } -> std::same_as<engine::Result<T>>;
};

}  // namespace glintora
