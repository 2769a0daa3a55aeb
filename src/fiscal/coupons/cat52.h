#pragma once
// The CAT 52 files of a fiscal printer rebuilt from what the till stored (the Z records, the
// coupons with their items and payments, the other documents of the printer): one file per day,
// records E00 to E21 of the fiscal-memory/MFD layout, signed with the EAD record. The day writer
// and the form's rules (identification, checks, file name, the period's loop).
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

struct ModeloECF {
    const char* nome;
    char codigo;
};
struct MarcaECF {
    const char* nome;
    const char* codigo;
    QVector<ModeloECF> modelos;
};
const QVector<MarcaECF>& MarcasECF();

// The printer's identification the form holds.
struct IdentificacaoCAT52 {
    int32_t numeroECF = 0;
    QString numeroSerie;
    QString mfAdicional;
    int numeroUsuario = 0;
    QString tipoECF = QStringLiteral("ECF_IF");
    int marca = 0, modelo = 0;
    QString versaoSB, dataGravacaoSB, horaGravacaoSB;        // DD/MM/YYYY, HH:MM
    QString dataCadastroUsuario, horaCadastroUsuario;
    int croCadastroUsuario = 0;
    QString pasta;
};

// "1"-"9" for 1 to 9, "A"-"V" for 10 to 31, nothing otherwise.
QString ReturnCaractereNumero(int numero);
// The CAT 52 name of a day's file: brand code, model code, the serial's last five characters,
// ".", then the day, month and two-digit year as characters. False when the date is invalid, no
// model is chosen, the serial has fewer than five characters or the year has no character (00
// and from 32 on): a name one character short would be taken for another file.
bool ReturnNomeArquivoCAT52(const IdentificacaoCAT52& id, const QString& data, QString& nome);

enum class ResultadoDiaCAT52 { Gravado, SemReducaoZ, SemNome, Recusado, ErroLeitura, ErroGravacao, ErroAssinatura };

// A special-price sale's item adjustment that this station's printer registers as an item
// discount (negative) or surcharge (positive): E15 then shows the item at the price the printer
// registered, with the adjustment apart.
struct PrecoEspecialCAT52 {
    bool desconto = false, acrescimo = false;
};
// The station's printer settings (CONFIG.INI); the models that take no item surcharge never
// register one.
PrecoEspecialCAT52 LeiaPrecoEspecialCAT52();

// The quantity, unit price, discount and surcharge an E15 line shows for a stored item; the
// item's total stays the stored one. semAjuste: the coupon's item adjustments do not count.
struct ValoresItemE15 {
    Valor quantidade, preco, desconto, acrescimo;
};
ValoresItemE15 ValoresItemCAT52(const RegCupomProduto& item, bool semAjuste, const PrecoEspecialCAT52& opcoes);

// The day writer. The rate-order numbers of the totalizers are counted per file, so every file
// numbers its own rates from 01.
class GeradorCAT52 {
public:
    explicit GeradorCAT52(const IdentificacaoCAT52& id) : id_(id), precoEspecial(LeiaPrecoEspecialCAT52()) {}
    // Builds, saves and signs the day's file of the form's ECF; the message for the operator
    // in mensagem when it was not written, the path in arquivo when it was.
    ResultadoDiaCAT52 GereArquivoDia(int32_t dia, QString* arquivo = nullptr, QString* mensagem = nullptr);
    // The day's lines, before saving (no EAD record).
    ResultadoDiaCAT52 MonteLinhasDia(int32_t dia, QStringList& linhas, QString* mensagem = nullptr);

private:
    QString totalizadorParcial(const QString& codigo);
    IdentificacaoCAT52 id_;

public:
    PrecoEspecialCAT52 precoEspecial;

private:
    QStringList ordemAliquotas_;
};

// The form's rules, driven without a screen.
class TelaCAT52 {
public:
    TelaCAT52();
    IdentificacaoCAT52 id;
    QString de, ate;
    // The identification of an ECF from its "CAT52_<nnn>.NFO" (the serial from "ECF_<n>.ECF",
    // else the main form's); true when the file was there and read.
    bool CarregueDadosECF();
    bool SalveDadosECF() const;
    // "?": the folder chooser; a chosen folder becomes the destination (true). The process's
    // current folder is kept.
    bool SelecionePasta();
    // The checks in their order; false after the first message (its field in campoComFoco).
    bool ValideCampos();
    QString campoComFoco;
    // F4: the checks, then one file per day of the period; the days written and the days that
    // failed (each named in a message at the end, and in diasComFalha).
    bool Gere(int* gravados = nullptr);
    QStringList diasComFalha;
};
