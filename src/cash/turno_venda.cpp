#include "cash/turno_venda.h"

#include "cash/turnos.h"
#include "common/estado.h"

void EntregueTurnoATelaVendas(const RegCaixaTotal& turno, const QString& descricaoCaixa,
                              const FuncionarioCaixa& responsavel, int32_t vendedor) {
    EstadoMain& e = frmMain();
    e.CaixaAtual = turno.leia<"INDEXFIELD">();
    e.RegCaixaAtual = turno.bytes();
    FuncionarioCaixa operador = responsavel;
    FuncionarioCaixa outro;
    if (turno.leia<"CODIGOPEMU_OPERADOR">() != responsavel.CodigoPemu &&
        cadastrosCaixa().funcionarioPorCodigoPemu(turno.leia<"CODIGOPEMU_OPERADOR">(), outro))
        operador = outro;
    if (const auto& abra = servicosCaixa().AbraTelaVendas) abra(turno, descricaoCaixa, responsavel, operador, vendedor);
}

SituacaoTurnoVenda VerifiqueTurnoDeVenda(RegCaixaTotal* turno) {
    const EstadoMain& e = frmMain();
    if (e.CaixaAtual <= 0) return SituacaoTurnoVenda::SemTurno;
    RegCaixaTotal atual;
    if (!CaixaTotalAberto(e.CaixaAtual, atual) || atual.leia<"DELETED">()) return SituacaoTurnoVenda::NaoAberto;
    if (turno) *turno = atual;
    return SituacaoTurnoVenda::Aberto;
}

QString MensagemTurnoDeVenda(SituacaoTurnoVenda situacao) {
    switch (situacao) {
    case SituacaoTurnoVenda::Aberto: return {};
    case SituacaoTurnoVenda::SemTurno:
        return QString::fromUtf8("ATENÇÃO\r\rNenhum caixa foi selecionado para as vendas neste PDV! Selecione um "
                                 "caixa aberto na lista de caixas.");
    case SituacaoTurnoVenda::NaoAberto:
        return QString::fromUtf8("Erro ao ler informações sobre a abertura do caixa solicitado ou caixa eliminado "
                                 "através da rede!");
    }
    return {};
}
