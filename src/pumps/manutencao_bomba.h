#pragma once
// The pump-maintenance register. A declared totalizer discontinuity opens it with the nozzles the
// declaration left; the menu's list registers a new one ("F2 - Novo"), the operator typing each
// nozzle with its totalizer after the intervention (read from the pump with the automation) and
// the seals removed and applied. Either way each nozzle carries its totalizer before and after,
// the reason and the seals, and a maintenance is saved whole (main row, nozzles and seals in one
// transaction of the server database); then the nozzles' totalizers move to the values after
// and, for a discontinuity, the fuelings that revealed it are written off. The register of a
// discontinuity cannot be left without saving. TfrmManutencaoBomba_Main draws it.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class DescontinuidadeEncerrante;

class ManutencaoBomba {
public:
    struct Bico {
        int32_t numero = 0;  // the sale code
        int32_t indice = 0, codigoPemu = 0, bomba = 0, combustivel = 0;
        int32_t abastecimento = 0;  // the fueling that revealed the discontinuity
        QString descricao;
        Valor anterior, posterior, diferenca;
        QString motivo, justificativa, medidas;
        QStringList removidos, aplicados;
    };

    // The declaration's operator, its shift and the nozzles it left (a nozzle or fuel not found
    // is skipped); then the pending-fuelings check: false when it refuses and the form closes.
    bool PrepareDescontinuidade(const DescontinuidadeEncerrante& declaracao, int32_t turno);
    // --- The menu entry ---
    // True when pending fuelings refuse a new maintenance (after telling; the form then closes).
    static bool VerifiqueAbastecimentosPendentes();
    // The nozzle panel's sale of every pending fueling, one coupon each; true when all went.
    static std::function<bool()>& emissaoPendentes();
    // F2 - Novo: the pending-fuelings check, then an empty register dated now. False when refused.
    bool btnNovoClick();
    // The employee field left: by identification code, else the pick list on the typed name;
    // false when nobody was chosen (the field empties).
    bool FuncionarioExit(const QString& texto);
    // The nozzle panel of a new maintenance.
    struct Painel {
        Bico bico;
        QString anterior, posterior, diferenca;  // as the fields show them
        bool posteriorLido = false;  // read from the pump: the field is read-only
    } painel;
    // The nozzle field left: the nozzle looked up and its totalizers filled; false after the
    // message (the field keeps the focus) or for a text that is not a number.
    bool BicoExit(const QString& texto);
    // A change of the totalizer after: the difference follows.
    void PosteriorChange(const QString& texto);
    // F4 on the panel of a new maintenance: the nozzle appended with its reason and seals.
    bool ConfirmeBicoNovo(const QString& motivo, const QString& justificativa, const QString& medidas,
                          const QStringList& removidos, const QStringList& aplicados);
    // Delete on the nozzle grid (after the question); false after the message for an empty row.
    bool RemovaBico(int linha);
    // The totalizer the pump itself reports for a nozzle (the pump-reading module by default).
    std::function<bool(int32_t numero, QString& encerrante)> leiaEncerranteBomba;
    bool descontinuidade = false;  // opened by the declaration

    // F4 on the nozzle panel of the row; false after the message of the first missing field.
    bool ConfirmeBico(int linha, const QString& motivo, const QString& justificativa, const QString& medidas,
                      const QStringList& removidos, const QStringList& aplicados);
    // Enter in a seal entry; false when the list already holds it (after telling).
    static bool AdicioneLacre(QStringList& lista, const QString& lacre);
    // The checks before saving; false after the message, with the field to focus in campoFoco.
    bool ValideManutencao();
    // F4 on the register: the checks, both confirmations, the save and what follows it. True when
    // the maintenance was saved (the form then closes).
    bool btnSalvarClick();
    // ESC: the register of a discontinuity cannot be abandoned.
    void Retorne() const;
    // Enter on the list: the stored maintenance in the fields, read-only; false after the message.
    bool MostreManutencao(int32_t chave);
    bool visualizando = false;

    // The printed report of a maintenance's discontinuities, lines of 48; empty when the maintenance
    // or its nozzles are not found.
    static QStringList LinhasRelatorioDescontinuidade(int32_t manutencao);
    // Printed as the management report "DESC.ENCER." on the fiscal printer, when the station has one.
    static void ImprimaRelatorioDescontinuidade(int32_t manutencao);

    // The maintenance's B1, B2 and B3 lines for the adjustment shift's file: B2 up to the reason,
    // each followed by every seal of the maintenance. False after the message when it cannot be
    // read.
    static bool LinhasCaixaAcerto(int32_t manutencao, QStringList& linhas);
    int32_t turnoAcerto = 0;  // the "system adjustment" shift the last save stored

    QString data, hora;  // "DD/MM/YYYY", "HH:MM:SS"
    QString nomeFuncionario;
    int32_t indiceFuncionario = 0, codigoPemuFuncionario = 0;
    QString senha, numeroLaudo, empresa, cnpj, tecnico, cpf;
    std::vector<Bico> bicos;
    int32_t turno = 0;
    int32_t chave = 0;  // the saved maintenance
    QString campoFoco;
    bool modificado = false;

private:
    bool grave();
    void AtualizeEncerrantesBicos();
    void BaixeAbastecimentosDescontinuidade() const;
};

// The register's list page: the stored maintenances by key, 20 to a page, newest last.
class ListaManutencoes {
public:
    static constexpr int LinhasPagina = 20;
    struct Linha {
        int32_t chave = 0;
        QString data, hora, laudo, empresa;
    };
    void UltimaPagina();    // at opening, after a save, F5 and End
    void PrimeiraPagina();  // Home
    void ProximaPagina();   // Page Down on the last row
    void PaginaAnterior();  // Page Up on the first row
    void ProximaLinha();    // Down on the last row
    void LinhaAnterior();   // Up on the first row
    std::vector<Linha> linhas;
    int linhaAtual = -1;
    int32_t chaveAtual() const;

private:
    // Up to quantas maintenances after (acima) or before the key, nearest first.
    static std::vector<Linha> leia(int32_t chave, bool acima, int quantas);
    void mostre(std::vector<Linha> novas, int linha);
};
