#pragma once
// The report of cancelled comandas ("   Comandas canceladas") without a screen: the accounts of
// STATUS 9 closed in a period, of the marked employees and registers and of one reason (or
// "(TODOS)"), in one of three layouts (by account, by employee, by reason). The report goes to
// the report viewer as "COMANDAS CANCELADAS.TXT". TfrmRelatorio_FOOD_ComandasCanceladas shows it.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct ComandaCancelada {
    int32_t vendedor = 0;
    QString identificacao;
    Valor total;
    QString motivo;
    Valor abertura, fechamento;  // the program's timestamps (seconds)
    int32_t caixa = 0;           // the register its shift ran on
};

enum class TipoRelatorioCanceladas { Analitico, PorFuncionario, PorMotivo };

// The reasons of WC616965_MOT.PEMU, else the fixed list with "(TODOS)", sorted.
QStringList MotivosComandasCanceladas();

// The cancelled accounts of the period (dates "DD/MM/YYYY", hours "HH:MM", the end taking its
// 59th second) that pass the filters, sorted as the layout needs.
QList<ComandaCancelada> SelecioneComandasCanceladas(const QString& dataDe, const QString& horaDe, const QString& dataAte,
                                                    const QString& horaAte, const QString& motivo,
                                                    const QList<int32_t>& funcionarios, const QList<int32_t>& caixas,
                                                    TipoRelatorioCanceladas tipo);

// The report's lines; nome gives an employee's name by back-office code.
QStringList LinhasComandasCanceladas(const QList<ComandaCancelada>& linhas, TipoRelatorioCanceladas tipo,
                                     const std::function<QString(int32_t)>& nome);

struct LinhaMarcavel {
    bool marcada = false;
    QString texto;
    int32_t codigo = 0;
};

class RelatorioComandasCanceladas {
public:
    enum class Campo { Turnos, Funcionarios, Motivo, Tipo, DataDe, DataAte, HoraDe, HoraAte };

    // The employees, registers and reasons read; every row marked, "ANALÍTICO" chosen.
    void Carregue();

    QList<LinhaMarcavel>& turnos() { return turnos_; }
    QList<LinhaMarcavel>& funcionarios() { return funcionarios_; }
    const QStringList& motivos() const { return motivos_; }
    static QStringList tipos();

    // Space on a grid row: toggled. Ctrl+T / Ctrl+D: all marked / none.
    static void alterne(QList<LinhaMarcavel>& grade, int linha);
    static void marqueTodas(QList<LinhaMarcavel>& grade, bool marcada);

    int motivo = 0, tipo = 0;  // indexes; -1 none chosen
    QString dataDe, dataAte, horaDe, horaAte;
    // Leaving a date or an hour box: normalised, an empty hour getting its default.
    void saiaData(bool ate);
    void saiaHora(bool ate);

    // F4: checked in order, then the chosen layout shown; false when a check stopped it.
    bool Processe();
    Campo foco() const { return foco_; }
    void Feche() { fechado_ = true; }
    bool fechado() const { return fechado_; }

private:
    QList<LinhaMarcavel> turnos_, funcionarios_;
    QStringList motivos_;
    QList<std::pair<int32_t, QString>> nomes_;
    Campo foco_ = Campo::Turnos;
    bool fechado_ = false;
};

// From the main menu: the form, once.
void ExecuteComandasCanceladas();
