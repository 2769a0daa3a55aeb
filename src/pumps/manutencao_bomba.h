#pragma once
// The pump-maintenance register as a declared totalizer discontinuity opens it: the nozzles the
// declaration left, each with its totalizer before and after the intervention, and for each the
// reason, the justification, the measures taken and the seals. Saved as one maintenance (main
// row, nozzles and seals in one transaction of the server database); then the nozzles'
// totalizers move to the values after and the fuelings that revealed the discontinuity are
// written off. It cannot be left without saving. TfrmManutencaoBomba_Main draws it.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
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
    // is skipped).
    void PrepareDescontinuidade(const DescontinuidadeEncerrante& declaracao, int32_t turno);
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
    void AtualizeEncerrantesBicos() const;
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
