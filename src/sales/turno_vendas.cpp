#include "sales/turno_vendas.h"

#include "cash/fechamento/exclusividade_fechamento.h"
#include "cash/turnos.h"
#include "coupon/cupom_sql.h"

bool CaixaSendoFechado(int32_t turno) {
    // The shift's own flag, read in the write transaction started ahead for the next item when
    // one is held: no transaction of its own to start, whose start writes the engine's header
    // page through.
    return TurnoFechadoPorOutraEstacao(turno, TransacaoAdiantadaEmEspera());
}

SituacaoCaixaVenda SituacaoCaixaDeVenda(int32_t turno, bool livreJaVisto) {
    SituacaoCaixaVenda s;
    if (turno <= 0) {
        s.encontrado = true;
        return s;
    }
    RegCaixaTotal r;
    // As the look below: in the write transaction started ahead for the item when one is held.
    const ConsultaTurno leitura = ConsulteCaixaTotal(turno, r, TransacaoAdiantadaEmEspera());
    s.leituraFalhou = leitura == ConsultaTurno::Falhou;
    if (leitura != ConsultaTurno::Lido || r.leia<"DELETED">()) return s;
    s.encontrado = true;
    s.dataFechamento = r.leia<"DATA_FECHAMENTO">().trimmed();
    s.horaFechamento = s.dataFechamento.isEmpty() ? QString() : r.leia<"HORA_FECHAMENTO">().trimmed();
    s.dataAbertura = r.leia<"DATA_ABERTURA">().trimmed();
    s.livreDeFechamento = livreJaVisto || !CaixaSendoFechado(turno);
    return s;
}

namespace {

FuncionarioVenda funcionarioDoCaixa(const FuncionarioCaixa& f) {
    FuncionarioVenda v;
    v.Indice = f.Index;
    v.Codigo = f.Codigo;
    v.CodigoPemu = f.CodigoPemu;
    v.Nome = f.Nome;
    return v;
}

}  // namespace

TurnoVenda TurnoDeVenda(const RegCaixaTotal& turno, const QString& descricaoCaixa, const FuncionarioCaixa& responsavel,
                        const FuncionarioCaixa& operador, int32_t vendedor) {
    TurnoVenda t;
    t.Chave = turno.leia<"INDEXFIELD">();
    t.Caixa = turno.leia<"CAIXA">();
    t.DescricaoCaixa = descricaoCaixa.trimmed();
    t.Bicos = BicosDoTurno(turno).trimmed();
    t.Responsavel = funcionarioDoCaixa(responsavel);
    t.Operador = funcionarioDoCaixa(operador);
    t.Vendedor = vendedor;
    t.DataAbertura = turno.leia<"DATA_ABERTURA">().trimmed();
    return t;
}
