#include "pumps/consumidor_abastecimento.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/placa_email_ip.h"
#include "common/valores.h"
#include "common/opcoes_retaguarda.h"
#include "registry/clientes/clientes.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/painel_bicos.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/precos/precos_especiais.h"
#include "sales/cliente/identificacao_cliente.h"
#include "sales/tela_vendas.h"

namespace {

ConsultaPtr abraConsumidor(const QString& sql, int32_t id, TransacaoPtr& t) {
    ConsultaPtr q;
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(sql);
    q->parametro(QStringLiteral("ID"), id);
    if (!q->abra()) q.reset();
    return q;
}

QString campoNSU(const QString& v) { return DelimitadorCampos + v + DelimitadorCampos; }

}  // namespace

bool StatusAbastecimento(int32_t id, int64_t& status) {
    status = 0;
    if (id <= 0) return false;
    TransacaoPtr t;
    ConsultaPtr q = abraConsumidor(
        QStringLiteral("select STATUS from ABASTECIMENTOS where INDEXFIELD = :ID and DELETED = 'F'"), id, t);
    if (!q || q->eof()) return false;
    const int64_t lido = q->campo(QStringLiteral("STATUS")).texto().trimmed().toLongLong();
    q->proximo();
    if (!q->eof()) return false;
    status = lido;
    return true;
}

bool LeiaSituacaoAbastecimento(int32_t id, AbastecimentoBuffer& destino) {
    TransacaoPtr t;
    ConsultaPtr q = abraConsumidor(QStringLiteral("select DELETED, STATUS, MODALIDADE_PGTO, PDV_SELECAO from "
                                                  "ABASTECIMENTOS where INDEXFIELD = :ID"),
                                   id, t);
    if (!q || q->eof() || q->campo(QStringLiteral("DELETED")).texto() != QLatin1String("F")) return false;
    destino.STATUS = IntToStrZeros(14, q->campo(QStringLiteral("STATUS")).texto().trimmed().toLongLong());
    destino.MODALIDADE = q->campo(QStringLiteral("MODALIDADE_PGTO")).texto().trimmed();
    destino.Selecao = q->campo(QStringLiteral("PDV_SELECAO")).inteiro();
    destino.SELECAO = QString::number(destino.Selecao);
    return true;
}

OpcoesPrecoEspecialPOS LeiaOpcoesPrecoEspecialPOS() {
    const QStringList linhas = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
    OpcoesPrecoEspecialPOS o;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("VERUZID_PRECOESPECIAL_DEBITO="), Qt::CaseInsensitive))
            o.Debito = l.section('=', 1).trimmed().toInt();
        if (l.startsWith(QLatin1String("VERUZID_PRECOESPECIAL_CREDITO="), Qt::CaseInsensitive))
            o.Credito = l.section('=', 1).trimmed().toInt();
    }
    return o;
}

bool DadosConsumidorAbastecimento(int32_t id, TelaVendas& tela, PagamentosPOS& p, const OpcoesPrecoEspecialPOS& opcoes) {
    p = PagamentosPOS();
    TransacaoPtr t;
    ConsultaPtr q = abraConsumidor(QStringLiteral("select CONSUMIDOR_ID, PLACA, KM, REQUISICAO_ID, FIDELIDADE_PTS from "
                                                  "ABASTECIMENTOS where INDEXFIELD = :ID"),
                                   id, t);
    if (!q || q->eof()) return false;
    const QString consumidor = q->campo(QStringLiteral("CONSUMIDOR_ID")).texto().trimmed();
    const QString placa = q->campo(QStringLiteral("PLACA")).texto().trimmed();
    const int32_t km = q->campo(QStringLiteral("KM")).inteiro();
    const QString requisicao = q->campo(QStringLiteral("REQUISICAO_ID")).texto().trimmed();
    q.reset();
    bool semTabelaPrecos = false;
    if (!consumidor.isEmpty()) {
        if (tela.clienteIdentificado()) {
            MostreErro(QStringLiteral("Dados do cliente foram inseridos manualmente, impossibilitando esta venda!\rEste "
                                      "abastecimento possui dados do consumidor vinculados.\rEstes dados serão "
                                      "automaticamente informados no documento fiscal!"));
            return false;
        }
        if (consumidor.startsWith(QLatin1String("CPFCNPJ:")))
            tela.DefinaCampo(CampoVenda::CNPJ, consumidor.section(':', 1));
        if (consumidor.startsWith(QLatin1String("CODPEMU:"))) {
            RegCliente cliente;
            if (ReturnCliente_ByCodigoPemu(cliente, TextoToInteiro(consumidor.section(':', 1)))) {
                IdentifiqueClienteNaVenda(tela, {}, false,
                                          requisicao.isEmpty() ? QString() : QStringLiteral("REQUISICAO: ") + requisicao,
                                          cliente.leia<"CODIGO">().parteInteira());
                if (tela.ClienteSelected && tela.ClienteVenda.leia<"INDEXFIELD">() == cliente.leia<"INDEXFIELD">())
                    tela.ClienteDoAbastecimento = true;
                // A cash customer has no price table of his own to keep.
                if (cliente.leia<"TIPO">() == TipoCliente::AVista) semTabelaPrecos = true;
            }
        }
        EstadoMain& e = frmMain();
        if (e.ModoDFe()) {
            if (tela.ClienteSelected && ClienteExigeNFe(tela.ClienteVenda.leia<"OPCOES">())) e.TipoDFe = 0;
            tela.MostreModeloDFe();
        }
    }
    if (placa.size() > 6) tela.DefinaCampo(CampoVenda::Placa, FormatePlaca(placa));
    tela.DefinaCampo(CampoVenda::Odometro, km <= 0 ? QString() : QString::number(km));
    if (!requisicao.isEmpty()) tela.DefinaCampo(CampoVenda::Info, QStringLiteral("REQUISICAO: ") + requisicao);

    ConsultaPtr pg = abraConsumidor(QStringLiteral("select * from ABASTECIMENTOS_PGTO where INDEXFIELD = :ID order by SEQ asc"),
                                    id, t);
    if (!pg || pg->eof()) return false;
    const int32_t forma = pg->campo(QStringLiteral("FORMA_PGTO")).inteiro();
    TabelaPrecoEspecial& tabela = tela.PrecosEspeciais;
    if (forma != 1000 && !semTabelaPrecos) {
        tabela.PrecosEspeciaisProduto.clear();
        tabela.PrecosEspeciaisGrupoChave.clear();
        tabela.PrecosEspeciaisGrupoRegra.clear();
        int32_t grupo = 0;
        switch (pg->campo(QStringLiteral("SITEF_CODTRANS")).inteiro()) {
        case 0: {
            RegFormaPagamento f;
            if (ReturnFormaPagamento_ByCodigoPemu(forma, f)) grupo = f.leia<"CODTABELAPRECOESPECIAL">();
            break;
        }
        case 1:
            grupo = opcoes.Debito;
            break;
        case 2:
            grupo = opcoes.Credito;
            break;
        default:
            break;
        }
        if (grupo > 0) CarregueTabelaPrecoEspecialFormaPagamento(grupo, tabela);
    }
    // Prices that come with a payment already taken on the terminal never ask a password.
    tabela.SenhaTabelaEspecial = 0;
    for (; !pg->eof(); pg->proximo()) {
        p.VendedorPOS = pg->campo(QStringLiteral("VERUZID_CODPEMUVEND")).inteiro();
        p.Formas << pg->campo(QStringLiteral("FORMA_PGTO")).texto();
        p.Valores << ValorToTexto(pg->campo(QStringLiteral("VALOR")).valor());
        p.NSU << campoNSU(pg->campo(QStringLiteral("SITEF_NSU_SITEF")).texto()) +
                     campoNSU(pg->campo(QStringLiteral("SITEF_NSU_HOST")).texto()) + campoNSU({}) + campoNSU({});
    }
    return true;
}

bool AbastecimentoRecebidoFora(int32_t id) {
    int64_t status = 0;
    if (!StatusAbastecimento(id, status) || !PainelBicos::PagamentoRecebido(status)) return false;
    const int16_t tipo = PainelBicos::TipoRecebimento(status);
    return tipo == 1 || tipo == 2;
}

bool TragaDadosConsumidorAbastecimento(TelaVendas& tela) {
    PagamentosPOS p;
    if (!DadosConsumidorAbastecimento(tela.QEVO_CodigoGravacao_Abastecimento, tela, p)) return false;
    tela.VendedorPOS = p.VendedorPOS;
    tela.PagamentosPOS_NSU = p.NSU;
    tela.PagamentosPOS_Valores = p.Valores;
    tela.PagamentosPOS_Formas = p.Formas;
    return true;
}
