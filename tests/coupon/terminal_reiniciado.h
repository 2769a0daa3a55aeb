#pragma once
// A till started again after a crash, as the tests of an interrupted store see it: the cash
// area's entry of a coupon stands in as one row per entry in a table of the server database (an
// entry lost or doubled shows), and the sale comes back from its open-document rows with the
// payment the payment screen gives it again.
#include "coupon/buffer_documento.h"
#include "coupon/grava_cupom.h"
#include "coupon/notas_serie_d.h"
#include "coupon/opn.h"
#include "data/bd.h"
#include "data/records/layouts_cupom.h"
#include "../support/etapas_gravacao_teste.h"

inline const char* TabelaLancamentosTeste() { return "CREATE TABLE LANCAMENTOS_TESTE (CHAVE INTEGER)"; }

inline EtapasGravacaoTeste LancamentosTeste() {
    EtapasGravacaoTeste etapas;
    etapas.grava = [](const RegCupom& c) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("INSERT INTO LANCAMENTOS_TESTE (CHAVE) VALUES (:K)"));
        q->parametro("K", c.chave());
        return q->execute() && t->confirme();
    };
    etapas.existe = [](const RegCupom& c) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("SELECT COUNT(*) AS N FROM LANCAMENTOS_TESTE WHERE CHAVE = :K"));
        q->parametro("K", c.chave());
        if (!q->abra()) return -1;
        return q->campo("N").inteiro() > 0 ? 1 : 0;
    };
    return etapas;
}

// The sale of the open-document rows into the buffer, paid in cash; false when there is none.
inline bool CarregueVendaAberta(DocumentoEmMemoria& buffer) {
    RegCupom cabecalho;
    QVector<RegCupomProduto> itens;
    if (OPN_LeiaDocumentoAberto(cabecalho, itens) != LeituraDocumentoAberto::Encontrado) return false;
    cabecalho.grave<"FORMAPG_COD">(1, 0);
    cabecalho.grave<"VALOR">(Valor::deInteiro(60), 0);
    for (int k = 1; k < 4; ++k) cabecalho.grave<"FORMAPG_COD">(-1, k);
    buffer.BUFFER_GraveCupom(cabecalho);
    for (const RegCupomProduto& r : itens) buffer.BUFFER_AddProduto(r);
    return true;
}

// The série D invoice the killed till saves: number 4321 of register 7 on terminal 3, a fuel item
// whose total carries a third decimal and a shop item.
inline NotaSerieD NotaSerieDTeste() {
    NotaSerieD n;
    n.caixa = 7;
    n.pdv = 3;
    n.dataEmissao = 15 + 31 * 3 + 372 * 2024;
    n.horaEmissao = 37800;
    n.numero = 4321;
    n.cfop = 5102;
    n.cst = 60;
    n.clienteNome = QStringLiteral("JOÃO D'ÁVILA");
    n.clienteCpfCnpj = QStringLiteral("11144477735");
    n.vendedor = 2;
    ItemNotaSerieD fuel;
    fuel.tipo = 1;
    fuel.codigo = 101;
    fuel.precoUnitario = Valor::deBruto(59990);
    fuel.quantidade = Valor::deBruto(16680);
    fuel.total = Valor::deBruto(100063);  // 10,0063: 10,01 to the cent
    ItemNotaSerieD loja;
    loja.codigo = 5001;
    loja.precoUnitario = Valor::deBruto(27500);
    loja.quantidade = Valor::deInteiro(2);
    loja.total = Valor::deBruto(55000);
    n.itens = {fuel, loja};
    return n;
}
