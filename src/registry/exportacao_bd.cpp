#include "registry/exportacao_bd.h"

#include "common/estado.h"
#include "common/texto.h"
#include "data/bd.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"

#include <QFileInfo>

namespace {

QString tf(bool b) { return BoolToTF(b); }

// Runs the copy in one transaction on the connection; false, rolled back, at the first failure.
template <class L>
bool copie(const QString& tabela, const QString& arquivo, Conexao* conexao, const ProgressoExportacao& progresso,
           const QString& sql, const std::function<void(Consulta&, const Registro<L>&)>& ligue) {
    if (!conexao) conexao = &BD().IB_ConnectionSERVER;
    Transacao t(conexao);
    Consulta q(conexao, &t);
    const auto falhe = [&](const QString& etapa) {
        frmMain().BDLog("Erro ao exportar " + tabela + " (" + etapa + "): " + q.erro().texto(), false);
        t.desfaca();
        return false;
    };
    if (!t.inicie()) return falhe(QStringLiteral("transação"));
    q.definaSQL("UPDATE " + tabela + " SET DELETED = 'T'");
    if (!q.execute()) return falhe(QStringLiteral("marca"));
    q.definaSQL(sql);
    const qint64 total = QFileInfo(arquivo).size() / Registro<L>::Tamanho;
    int ultimo = -1;
    bool ok = true;
    const FimVarredura fim = VarraArquivo<L>(arquivo, [&](const Registro<L>& r, int64_t i) {
        ligue(q, r);
        if (!(ok = q.execute())) return true;
        if (progresso && total > 0 && int(i * 100 / total) != ultimo) progresso(ultimo = int(i * 100 / total));
        return false;
    });
    if (!ok) return falhe(QStringLiteral("registro"));
    if (fim == FimVarredura::ErroLeitura) return falhe(QStringLiteral("leitura de ") + QFileInfo(arquivo).fileName());
    if (!t.confirme()) return falhe(QStringLiteral("commit"));
    if (progresso) progresso(100);
    return true;
}

}  // namespace

bool ExporteProdutosParaBD(const ProgressoExportacao& progresso, Conexao* conexao) {
    // A new row draws its number shared with the food application; an existing row keeps it.
    const QString sql = QStringLiteral(
        "UPDATE OR INSERT INTO PRODUTOS_MAIN (INDEXFIELD, DELETED, CODIGOPEMU, CODIGOBARRA, TIPO, TIPODEPRODUTO, "
        "DESCRICAO, FIGURACAO, UNIDADE, VENDA, VENDAFINAL, DESCPERC, DESCVALOR, CODIGOFABRICANTE, SUBST_TRIBUTARIA, "
        "ESTOQUEATUAL, PRECOCUSTO, CODIGOPEMUGRUPO, ALIQUOTAICMS, DESCONTO_QUANTIDADEMININA, DESCONTO_PERCENTUALMAXIMO, "
        "SUGESTAO1_CODIGOPEMU, SUGESTAO2_CODIGOPEMU, PRODUTOPESADOBALANCA, CHECKSUM, CODIGOCOMBUSTIVEL, "
        "DATAULTIMAMOVIMENTACAOESTOQUE, CST_CFOP_SAIDA, CODIGOANP, CODIGONCM, ESTOQUEBASE, ID_TAVOLEX) "
        "VALUES (:INDEXFIELD, :DELETED, :CODIGOPEMU, :CODIGOBARRA, :TIPO, :TIPODEPRODUTO, :DESCRICAO, :FIGURACAO, "
        ":UNIDADE, :VENDA, :VENDAFINAL, :DESCPERC, :DESCVALOR, :CODIGOFABRICANTE, :SUBST_TRIBUTARIA, :ESTOQUEATUAL, "
        ":PRECOCUSTO, :CODIGOPEMUGRUPO, :ALIQUOTAICMS, :DESCONTO_QUANTIDADEMININA, :DESCONTO_PERCENTUALMAXIMO, "
        ":SUGESTAO1_CODIGOPEMU, :SUGESTAO2_CODIGOPEMU, :PRODUTOPESADOBALANCA, :CHECKSUM, :CODIGOCOMBUSTIVEL, "
        ":DATAULTIMAMOVIMENTACAOESTOQUE, :CST_CFOP_SAIDA, :CODIGOANP, :CODIGONCM, :ESTOQUEBASE, "
        "COALESCE((SELECT ID_TAVOLEX FROM PRODUTOS_MAIN WHERE INDEXFIELD = :INDEXFIELD AND TIPO = :TIPO), "
        "GEN_ID(PRODUTOS_MAIN_ID_PF_G1, 1))) MATCHING (INDEXFIELD, TIPO)");
    return copie<LayoutProduto>(
        QStringLiteral("PRODUTOS_MAIN"), ArquivoDados(ArquivoProdutos), conexao, progresso, sql,
        [](Consulta& q, const RegProduto& p) {
            q.parametro("INDEXFIELD", p.chave());
            q.parametro("DELETED", tf(p.leia<"DELETED">()));
            q.parametro("CODIGOPEMU", p.leia<"CODIGOPEMU">());
            q.parametro("CODIGOBARRA", p.leia<"CODIGOBARRA">().parteInteira());
            q.parametro("TIPO", int(p.leia<"TIPO">()));
            q.parametro("TIPODEPRODUTO", int(p.leia<"TIPODEPRODUTO">()));
            q.parametro("DESCRICAO", p.leia<"DESCRICAO">());
            q.parametro("FIGURACAO", p.leia<"FIGURACAO">());
            q.parametro("UNIDADE", int(p.leia<"UNIDADE">()));
            q.parametro("VENDA", p.leia<"VENDA">());
            q.parametro("VENDAFINAL", p.leia<"VENDAFINAL">());
            q.parametro("DESCPERC", p.leia<"DESCPERC">());
            q.parametro("DESCVALOR", p.leia<"DESCVALOR">());
            q.parametro("CODIGOFABRICANTE", int(p.leia<"CODIGOFABRICANTE">()));
            q.parametro("SUBST_TRIBUTARIA", tf(p.leia<"SUBST_TRIBUTARIA">()));
            q.parametro("ESTOQUEATUAL", p.leia<"ESTOQUEATUAL">());
            q.parametro("PRECOCUSTO", p.leia<"PRECOCUSTO">());
            q.parametro("CODIGOPEMUGRUPO", p.leia<"CODIGOPEMUGRUPO">());
            q.parametro("ALIQUOTAICMS", p.leia<"ALIQUOTAICMS">());
            q.parametro("DESCONTO_QUANTIDADEMININA", p.leia<"DESCONTO_QUANTIDADEMININA">());
            q.parametro("DESCONTO_PERCENTUALMAXIMO", p.leia<"DESCONTO_PERCENTUALMAXIMO">());
            q.parametro("SUGESTAO1_CODIGOPEMU", p.leia<"SUGESTAO1_CODIGOPEMU">());
            q.parametro("SUGESTAO2_CODIGOPEMU", p.leia<"SUGESTAO2_CODIGOPEMU">());
            q.parametro("PRODUTOPESADOBALANCA", tf(p.leia<"PRODUTOPESADOBALANCA">()));
            q.parametro("CHECKSUM", p.leia<"CHECKSUM">());
            q.parametro("CODIGOCOMBUSTIVEL", p.leia<"CODIGOCOMBUSTIVEL">());
            q.parametro("DATAULTIMAMOVIMENTACAOESTOQUE", p.leia<"DATAULTIMAMOVIMENTACAOESTOQUE">());
            q.parametro("CST_CFOP_SAIDA", p.leia<"CST_CFOP_SAIDA">());
            q.parametro("CODIGOANP", p.leia<"CODIGOANP">().parteInteira());
            q.parametro("CODIGONCM", p.leia<"CODIGONCM">().parteInteira());
            q.parametro("ESTOQUEBASE", p.leia<"ESTOQUEBASE">());
        });
}

bool ExporteFormasPagamentoParaBD(const ProgressoExportacao& progresso, Conexao* conexao) {
    const QString sql = QStringLiteral(
        "UPDATE OR INSERT INTO FORMASPG_MAIN (INDEXFIELD, DELETED, CODIGOPEMU, CODIGOID, DESCRICAO, DESCRICAOFISCAL, "
        "TIPO, OPERACAO, COMUNICACAO, PRAZO, TIPOPRAZO, CODTABELAPRECOESPECIAL, NAOACEITATROCO, "
        "MULTIPLICADORFIDELIDADE, DESCRICAOIDENTIFICACAOCARTAO) VALUES (:INDEXFIELD, :DELETED, :CODIGOPEMU, "
        ":CODIGOID, :DESCRICAO, :DESCRICAOFISCAL, :TIPO, :OPERACAO, :COMUNICACAO, :PRAZO, :TIPOPRAZO, "
        ":CODTABELAPRECOESPECIAL, :NAOACEITATROCO, :MULTIPLICADORFIDELIDADE, :DESCRICAOIDENTIFICACAOCARTAO) "
        "MATCHING (INDEXFIELD)");
    return copie<LayoutFormaPagamento>(
        QStringLiteral("FORMASPG_MAIN"), ArquivoDados(ArquivoFormasPagamento), conexao, progresso, sql,
        [](Consulta& q, const RegFormaPagamento& f) {
            q.parametro("INDEXFIELD", f.chave());
            q.parametro("DELETED", tf(f.leia<"DELETED">()));
            q.parametro("CODIGOPEMU", f.leia<"CODIGOPEMU">());
            q.parametro("CODIGOID", f.leia<"CODIGOID">());
            q.parametro("DESCRICAO", f.leia<"DESCRICAO">());
            q.parametro("DESCRICAOFISCAL", f.leia<"DESCRICAOFISCAL">());
            q.parametro("TIPO", int(f.leia<"TIPO">()));
            q.parametro("OPERACAO", int(f.leia<"OPERACAO">()));
            q.parametro("COMUNICACAO", int(f.leia<"COMUNICACAO">()));
            q.parametro("PRAZO", f.leia<"PRAZO">());
            q.parametro("TIPOPRAZO", f.leia<"TIPOPRAZO">());
            q.parametro("CODTABELAPRECOESPECIAL", f.leia<"CODTABELAPRECOESPECIAL">());
            q.parametro("NAOACEITATROCO", tf(f.leia<"NAOACEITATROCO">()));
            q.parametro("MULTIPLICADORFIDELIDADE", f.leia<"MULTIPLICADORFIDELIDADE">());
            q.parametro("DESCRICAOIDENTIFICACAOCARTAO", f.leia<"DESCRICAOIDENTIFICACAOCARTAO">());
        });
}

bool ExporteFuncionariosParaBD(const ProgressoExportacao& progresso, Conexao* conexao) {
    const QString sql = QStringLiteral(
        "UPDATE OR INSERT INTO FUNCIONARIOS_MAIN (INDEXFIELD, DELETED, CODIGOPEMU, CODIGO, TIPO, NOME, SENHA, "
        "SENHAPEMUGAS, ACESSOPDV, CPF) VALUES (:INDEXFIELD, :DELETED, :CODIGOPEMU, :CODIGO, :TIPO, :NOME, :SENHA, "
        ":SENHAPEMUGAS, :ACESSOPDV, :CPF) MATCHING (INDEXFIELD)");
    return copie<LayoutFuncionario>(
        QStringLiteral("FUNCIONARIOS_MAIN"), ArquivoFuncionarios(), conexao, progresso, sql,
        [](Consulta& q, const RegFuncionario& f) {
            RegPerfilAcessoFuncionario perfil;
            if (!ReturnPerfilAcesso_ByIndex(f.leia<"INDEXFIELD">(), perfil)) perfil = RegPerfilAcessoFuncionario();
            QString flags = FlagsPerfilAcesso(perfil);
            if (flags.size() != 70) flags = QString(70, '0');
            q.parametro("INDEXFIELD", f.leia<"INDEXFIELD">());
            q.parametro("DELETED", tf(f.leia<"DELETED">()));
            q.parametro("CODIGOPEMU", f.leia<"CODIGOPEMU">());
            q.parametro("CODIGO", f.leia<"CODIGO">());
            q.parametro("TIPO", int(f.leia<"TIPO">()));
            q.parametro("NOME", f.leia<"NOME">());
            q.parametro("SENHA", f.leia<"SENHA">());
            q.parametro("SENHAPEMUGAS", f.leia<"SENHAPEMUGAS">());
            q.parametro("ACESSOPDV", flags);
            q.parametro("CPF", perfil.leia<"CPF">().parteInteira());
        });
}
