#include "fechamento_fixture.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "closing/fechamento_caixa.h"
#include "closing/forms/frmformaspgto_detalharvalor.h"
#include "closing/valores_detalhados.h"
#include "cash/fechamento/registros_fechamento.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "cash/lancamentos.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_cheques_troco.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "payment/confirmacoes_fechamento.h"
#include "payment/frmconfirmacoes_fechamento.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFile>

namespace FixtureFechamento {
namespace {

Valor v(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }

void grave(const QString& pasta, const char* nome, const char* dados, int tamanho) {
    GraveRegistroOrdenado(caminho(pasta, QString::fromLatin1(nome)), dados, tamanho, true);
}


void formaPagamento(int32_t chave, const char* nome, int tipo) {
    RegFormaPagamento f;
    f.grave<"INDEXFIELD">(chave);
    f.grave<"CODIGOPEMU">(chave);
    f.grave<"CODIGOID">(chave);
    f.grave<"DESCRICAO">(QString::fromLatin1(nome));
    f.grave<"DESCRICAOFISCAL">(QString::fromLatin1(nome));
    f.grave<"TIPO">(uint16_t(tipo));
    GraveFormaPagamento(f);
}

void produto(int32_t chave, int tipo, const char* nome, const char* preco, const char* estoque = "0") {
    RegProduto p;
    p.grave<"INDEXFIELD">(chave);
    p.grave<"CODIGOPEMU">(chave * 10);
    p.grave<"TIPO">(uint16_t(tipo));
    p.grave<"DESCRICAO">(QString::fromLatin1(nome));
    p.grave<"VENDAFINAL">(v(preco));
    p.grave<"ESTOQUEATUAL">(v(estoque));
    grave(frmMain().PastaDados, "PRODUTOS.DAT", p.dados(), RegProduto::Tamanho);
}

struct ItemFixture {
    int32_t produto;
    int tipo;
    const char* quantidade;
    const char* total;
    bool cancelado;
};

void cupom(int32_t turno, int32_t chave, int32_t coo, std::initializer_list<ItemFixture> itens, bool cancelado = false) {
    const EstadoMain& e = frmMain();
    RegCupom c;
    c.grave<"INDEXFIELD">(chave);
    c.grave<"DATA">(QStringLiteral("15/12/2026"));
    c.grave<"COD_CAIXA">(turno);
    c.grave<"NUMERO_COO">(coo);
    c.grave<"CANCELADO">(cancelado);
    Valor total;
    uint16_t numero = 0;
    for (const ItemFixture& i : itens) {
        RegCupomProduto p;
        p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
        p.grave<"NUMERO_ITEM">(++numero);
        p.grave<"TIPOITEM">(uint16_t(i.tipo));
        p.grave<"CANCELADO">(i.cancelado);
        p.grave<"QUANTIDADE">(v(i.quantidade));
        p.grave<"PRODUTO_COD">(i.produto);
        p.grave<"TOTAL">(v(i.total));
        if (i.tipo == 1) p.grave<"BICO_COD">(i.produto == 10 ? 1 : 2);
        grave(e.PastaPDV, "CUPOM_PRODUTOS.DAT", p.dados(), RegCupomProduto::Tamanho);
        if (!i.cancelado) total += v(i.total);
    }
    c.grave<"TOTAL">(total);
    grave(e.PastaPDV, "CUPOM.DAT", c.dados(), RegCupom::Tamanho);
    ConsultaCaixa q;
    q.crie();
    q.prepare(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, IDCOPIA, CANCELADO, COD_CAIXA, NUMERO_COO, "
                             "CLIENTE_COD, CLIENTE_CODPEMU) values (:C, :PDV, :CANC, :T, :COO, 0, 0)"),
              {{"C", chave}, {"PDV", e.NumeroPDV}, {"CANC", cancelado ? "T" : "F"}, {"T", turno}, {"COO", coo}});
    q.executeProtegido();
}

void lancamento(int32_t turno, int32_t tipo, int32_t codigoTipo, const char* valor, int32_t forma = -1) {
    RegLancamentoCaixa l;
    l.grave<"CODIGO_CAIXA">(turno);
    l.grave<"TIPO">(tipo);
    l.grave<"CODIGO_TIPO">(codigoTipo);
    l.grave<"VALOR">(v(valor));
    l.grave<"DC">(uint16_t(tipo == 1 ? 1 : 0));
    for (int i = 0; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
    if (forma > 0) {
        l.grave<"FORMAPG">(forma, 0);
        l.grave<"VALOR_FORMAPG">(v(valor), 0);
    }
    if (turno >= PrimeiroCodigoTurnoTabela)
        InsiraLancamentoCaixaBD(l);
    else
        grave(frmMain().PastaPDV, "CAIXAS_LANCAMENTOS.DAT", l.dados(), RegLancamentoCaixa::Tamanho);
}

}  // namespace

void GraveBicoFixture(int32_t chave, int32_t pemu, int32_t produto, const char* nome, const char* inicial, const char* atual,
                      bool excluido) {
    RegBico b;
    b.grave<"INDEXFIELD">(chave);
    b.grave<"CodigoVenda">(chave);
    b.grave<"CodigoPemu">(pemu);
    b.grave<"CodProduto">(produto);
    b.grave<"Identificacao">(QString::fromLatin1(nome));
    b.grave<"EncerranteInicial">(v(inicial));
    b.grave<"EncerranteAtual">(v(atual));
    b.grave<"EncerranteMaximo">(v("999999,999"));
    b.grave<"Hexa">(QStringLiteral("ND"));
    b.grave<"DELETED">(excluido);
    grave(frmMain().PastaDados, "BICOS.DAT", b.dados(), RegBico::Tamanho);
}

void PrepareEstacao(const QString& pastaEstacao, int32_t turno) {
    const EstadoMain& e = frmMain();
    QDir().mkpath(e.PastaDados);
    QDir().mkpath(e.PastaPDV);
    QDir().mkpath(e.PastaShare);
    Q_UNUSED(pastaEstacao);
    if (!QFile::exists(caminho(e.PastaDados, QStringLiteral("BICOS.DAT")))) PrepareCadastros();
    PrepareTurno(turno);
}

void PrepareCadastros() {
    const EstadoMain& e = frmMain();
    RegCaixa caixa;
    caixa.grave<"INDEXFIELD">(CaixaPista);
    caixa.grave<"DESCRICAO">(QStringLiteral("PISTA"));
    GraveRegCaixa(caixa);
    GraveBicoFixture(1, 31, 10, "GASOLINA 1", "1000", "1100");
    GraveBicoFixture(2, 32, 11, "DIESEL 2", "500", "550");
    produto(10, 1, "GASOLINA COMUM", "6");
    produto(11, 1, "OLEO DIESEL", "5");
    produto(20, 0, "AGUA MINERAL", "4,5", "7");
    produto(21, 0, "BALA", "0,5", "12");
    produto(22, 2, "LAVAGEM", "30");
    formaPagamento(1, "DINHEIRO", 1);
    formaPagamento(2, "CARTAO", 3);
    formaPagamento(3, "CHEQUE", 2);
    RegChequeTroco cheque;
    cheque.grave<"INDEXFIELD">(7);
    cheque.grave<"NUMERO_CHEQUE">(123456);
    cheque.grave<"BANCO">(1);
    cheque.grave<"NOMEBANCO">(QStringLiteral("BANCO TESTE"));
    cheque.grave<"VALOR">(v("100"));
    cheque.grave<"EMISSAO">(46000);
    grave(e.PastaDados, "W6169124.DAT", cheque.dados(), RegChequeTroco::Tamanho);
}

void PrepareTurno(int32_t turno) {
    RegCaixaTotal t;
    t.grave<"INDEXFIELD">(turno);
    t.grave<"DATA_ABERTURA">(QStringLiteral("15/12/2026"));
    t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
    t.grave<"CAIXA">(CaixaPista);
    t.grave<"RESPONSAVEL">(Responsavel);
    t.grave<"VALOR_ABERTURA">(v("100"));
    DefinaBicosDoTurno(t, QStringLiteral("[1][2]"));
    InsiraCaixaTotal(t);

    // Cash, card and cheque (with 100,00 of change in a change cheque); a coupon with a cancelled
    // item and a cancelled coupon.
    const int32_t base = turno % 1000 * 100;
    cupom(turno, base + 1, 1, {{10, 1, "50", "300", false}});
    cupom(turno, base + 2, 2, {{11, 1, "50", "250", false}, {20, 0, "2", "9", false}});
    cupom(turno, base + 3, 3, {{10, 1, "50", "300", false}});
    cupom(turno, base + 4, 4, {{20, 0, "1", "4,5", true}, {20, 0, "1", "4,5", false}});
    cupom(turno, base + 5, 5, {{20, 0, "1", "4,5", false}}, true);
    lancamento(turno, 0, base + 1, "300", 1);
    lancamento(turno, 0, base + 2, "259", 3);
    lancamento(turno, 0, base + 3, "300", 2);
    lancamento(turno, 0, base + 4, "4,5", 1);
    lancamento(turno, 4, base + 5, "0");
    lancamento(turno, 1, 0, "200");
    lancamento(turno, 2, 0, "50");
    lancamento(turno, 3, -1, "80", 1);
    lancamento(turno, 8, 0, "10", 1);
    ConsultaCaixa q;
    q.crie();
    q.prepare(QStringLiteral("insert into CUPOM_TROCO (INDEXFIELD, COD_CAIXA, COD_TIPO_TROCO, COD_AUX_TIPOTROCO, "
                             "DATA_HORA, VALOR) values (:C, :T, 1, 7, 0, 100)"),
              {{"C", base + 3}, {"T", turno}});
    q.executeProtegido();
}

void InstaleConfiguracao() {
    ConfigFechamento c;
    c.ExibirValorEmMaos = true;
    c.PedirTrocoFinal = true;
    c.MedicaoAtiva = c.LerEstoquesAoFecharCaixa = true;
    c.DetalharValoresPorFormaPG = true;
    c.PossuiRetaguarda = true;
    c.MargemSegurancaEncerrantes = Valor::deInteiro(50);
    configFechamento() = c;
    ServicosFechamento& s = servicosFechamento();
    s = ServicosFechamento();
    s.MedicaoTanques = [](int32_t, QStringList& medicoes) {
        const QChar fe(0xFE);
        medicoes = QStringList{fe + QStringLiteral("1") + fe + fe + QStringLiteral("15000") + fe,
                               fe + QStringLiteral("2") + fe + fe + QStringLiteral("8000,5") + fe};
        return true;
    };
}

int ConfirmeValor(QDialog& dialogo) {
    ConfirmacaoValorFechamento& c = static_cast<TfrmConfirmacaoValorFechamento&>(dialogo).logica();
    // The money counted in the drawer: 341,00 against the 346,50 it should hold (the cheque and the
    // card are not in it).
    c.digite(c.tipo() == ConfirmacaoValorFechamento::Tipo::ValorEmMaos ? QStringLiteral("341,00") : QStringLiteral("30,00"));
    c.Ok();
    return c.resultado();
}

int DeclareValores(QDialog& dialogo) {
    DetalharValoresFormaPG& d = static_cast<TfrmFormasPgto_DetalharValor&>(dialogo).logica();
    for (const auto& [linha, forma, valor] : {std::tuple{0, "1", "600"}, std::tuple{1, "3", "259"}}) {
        d.linhas[linha].TextoForma = QString::fromLatin1(forma);
        d.SelecioneForma(linha);
        d.linhas[linha].TextoValor = QString::fromLatin1(valor);
        d.ConfirmeValor(linha);
    }
    d.btnProsseguirClick();
    return d.resultado();
}

void VendaDiferenca(int32_t turno, const QStringList& linhas) {
    const QString arquivo = caminho(frmMain().PastaDados, QStringLiteral("BICOS.DAT"));
    int n = 0;
    for (const QString& linha : linhas) {
        const QStringList campos = linha.split(QChar(0xFE), Qt::SkipEmptyParts);
        const int32_t chave = campos.value(0).toInt();
        const Valor litros = TextoToValor3Dec(campos.value(1));
        const int32_t produto = chave == 1 ? 10 : 11;
        const Valor total = ArredondeValor(2, litros.vezes(Valor::deInteiro(chave == 1 ? 6 : 5)));
        const QByteArray q = ValorToTexto3Dec(litros).toLatin1(), t = ValorToTexto(total).toLatin1();
        const int32_t cupomChave = turno % 1000 * 100 + 50 + ++n;
        cupom(turno, cupomChave, 50 + n, {{produto, 1, q.constData(), t.constData(), false}});
        lancamento(turno, 0, cupomChave, t.constData(), 1);
        auto a = abraArquivoRegistros(arquivo, RegBico::Tamanho);
        RegBico b;
        const int32_t p = a ? BusqueRegistroPorChave(*a, chave, b) : -1;
        if (p < 0) continue;
        b.grave<"EncerranteAtual">(b.leia<"EncerranteAtual">() + litros);
        if (a->posicione(p) && a->grave(b.dados())) a->sincronize();
    }
}

void DigiteEncerrantes(FechamentoCaixa& f) {
    f.RegistreEncerrante(0, TextoToValor3Dec(QStringLiteral("1.102,000")));
    f.RegistreEncerrante(1, TextoToValor3Dec(QStringLiteral("550,000")));
}

QStringList Resultado(int32_t turno) {
    QStringList linhas;
    ConsultaCaixa q;
    if (!q.crie()) return {QStringLiteral("sem banco")};
    const auto rode = [&](const QString& prefixo, const QString& sql) {
        q.prepare(sql, {{"T", turno}});
        if (!BD().FB_OpenQuery(*q)) {
            linhas << prefixo + QStringLiteral(" falhou");
            return;
        }
        for (; !q->eof(); q->proximo()) {
            QStringList campos{prefixo};
            for (const QString& nome : q->campos()) campos << q->campo(nome).texto();
            linhas << campos.join(QLatin1Char('|'));
        }
    };
    rode(QStringLiteral("CAIXA"), QStringLiteral("select iif(DATA_FECHAMENTO>0,'FECHADO','ABERTO'), VALOR_FECHAMENTO, "
                                                 "DIF_CAIXA, TROCO_FINAL, FECHADO_SEM_ABAST_PENDENTES from "
                                                 "CAIXAS_TOTAL where INDEXFIELD=:T"));
    rode(QStringLiteral("CHEQUE"), QStringLiteral("select NOMEBANCO, BANCO, VALOR, NUMERO_CHEQUE, COD_CHEQUESTROCO_MAIN, "
                                                  "EMISSAO, TIPO_UTILIZACAO, DOCUMENTO from "
                                                  "FECHAMENTOCAIXA_CHEQUESTROCO where COD_CAIXA=:T order by "
                                                  "COD_TIPO_UTILIZACAO"));
    rode(QStringLiteral("DECLARADO"), QStringLiteral("select FORMAPG_ID, VALOR from DETALHARVALORES_FORMAPG where "
                                                     "FECHAMENTO_CAIXA_ID=:T order by FORMAPG_ID"));
    for (const RegEncerranteCaixa& r : EncerrantesDoCaixa(turno))
        linhas << QStringLiteral("ENCERRANTE|%1|%2|%3|%4|%5|%6")
                      .arg(r.leia<"IndexBico">())
                      .arg(r.leia<"CodigoPemu">())
                      .arg(ValorToTexto3Dec(r.leia<"EncerranteInicial">()), ValorToTexto3Dec(r.leia<"EncerranteSistema">()),
                           ValorToTexto3Dec(r.leia<"EncerranteFinal">()), ValorToTexto(r.leia<"PrecoUnitario">()));
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("BICOS.DAT")), RegBico::Tamanho,
                                  ModoAbertura::Leitura);
    for (int64_t p = 0; a && p < a->quantidade(); ++p) {
        RegBico b;
        a->posicione(p);
        a->leia(b.dados());
        linhas << QStringLiteral("BICO|%1|%2|%3|%4")
                      .arg(b.chave())
                      .arg(ValorToTexto3Dec(b.leia<"EncerranteAnterior">()), ValorToTexto3Dec(b.leia<"EncerranteInicial">()),
                           ValorToTexto3Dec(b.leia<"EncerranteAtual">()));
    }
    for (const QString& m : MedicoesTanquesTurno(turno)) linhas << QStringLiteral("MEDICAO") + m;
    return linhas;
}

QStringList Esperado(int32_t) {
    const QChar fe(0xFE);
    // Sales 863,50 + 2 litres of gasoline at 6,00 typed beyond the system's totalizer; opening
    // 100,00, supply 50,00 and customer payment 80,00 in; withdrawal 200,00 out.
    return {
        QStringLiteral("CAIXA|FECHADO|1105,5|-5,5|30|F"),
        QStringLiteral("CHEQUE|BANCO TESTE|1|100|123456|7|46000|0|COO 3"),
        QStringLiteral("DECLARADO|1|600"),
        QStringLiteral("DECLARADO|3|259"),
        QStringLiteral("ENCERRANTE|1|31|1000,000|1100,000|1102,000|6,00"),
        QStringLiteral("ENCERRANTE|2|32|500,000|550,000|550,000|5,00"),
        QStringLiteral("BICO|1|1100,000|1102,000|1102,000"),
        QStringLiteral("BICO|2|550,000|550,000|550,000"),
        QStringLiteral("MEDICAO") + fe + "1" + fe + fe + "15000" + fe,
        QStringLiteral("MEDICAO") + fe + "2" + fe + fe + "8000,5" + fe,
    };
}

QStringList EsperadoComCupomDiferenca(int32_t turno) {
    QStringList esperado = Esperado(turno);
    esperado.replaceInStrings(QStringLiteral("ENCERRANTE|1|31|1000,000|1100,000|"),
                              QStringLiteral("ENCERRANTE|1|31|1000,000|1102,000|"));
    esperado.replaceInStrings(QStringLiteral("BICO|1|1100,000|"), QStringLiteral("BICO|1|1102,000|"));
    return esperado;
}

}  // namespace FixtureFechamento

namespace FixtureFechamento {

void ApagueArquivos() {
    const EstadoMain& e = frmMain();
    for (const char* nome : {"CAIXAS.DAT", "BICOS.DAT", "PRODUTOS.DAT", "W6169124.DAT", "FORMASPG.DAT"})
        QFile::remove(caminho(e.PastaDados, QString::fromLatin1(nome)));
    for (const char* nome : {"CUPOM.DAT", "CUPOM_PRODUTOS.DAT", "CAIXAS_LANCAMENTOS.DAT", "CAIXAS_ENCERRANTES.DAT",
                             "W6169162.DAT"})
        QFile::remove(caminho(e.PastaPDV, QString::fromLatin1(nome)));
}

}  // namespace FixtureFechamento
