#include "exchange/retaguarda_simulada.h"

#include "common/lista_arquivos.h"

#include "cash/caixas.h"
#include "common/arquivo_texto.h"
#include "common/arquivos_opcoes.h"
#include "common/arquivo_substituto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/lista_controle.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "registry/clientes/clientes.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_cheques_troco.h"
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/layouts_produtos.h"
#include "exchange/linha_exportacao.h"
#include "exchange/retaguarda_referencias.h"
#include "customers/registry/precos_clientes.h"
#include "exchange/listas_retaguarda.h"
#include "exchange/manifesto_exportacao.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/produtos/produtos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

QString n(int64_t v) { return QString::number(v); }
QString sn(bool v, const char* sim, const char* nao = "") { return QString::fromLatin1(v ? sim : nao); }

}  // namespace

CadastrosRetaguarda LeiaCadastrosEstacao() {
    CadastrosRetaguarda c;
    QHash<int32_t, int64_t> codigoBarras;
    // The products' auxiliary data by "code|kind": the export's fields 35 to 39 and 44 to 46.
    QHash<QString, QStringList> auxiliares;
    QStringList linhasAux;
    if (CarregueArquivoTexto(CaminhoDados(QStringLiteral("W6169004AUX.DAT")), linhasAux))
        for (const QString& l : std::as_const(linhasAux)) {
            const QStringList f = exportacao::CamposLinha(l, 10);
            auxiliares.insert(f[0] + u'|' + f[1], f.mid(2));
        }
    VarraArquivo<LayoutProduto>(CaminhoDados(QStringLiteral("PRODUTOS.DAT")), [&](const RegProduto& p, int64_t) {
        codigoBarras.insert(p.leia<"INDEXFIELD">(), p.leia<"CODIGOBARRA">().parteInteira());
        if (p.leia<"CODIGOPEMU">() <= 0) return false;
        const int unidade = p.leia<"UNIDADE">();
        auto preco = [&](Valor v) { return unidade != 0 ? ValorToTexto3Dec(v) : ValorToTexto(v); };
        const int32_t cstCfop = p.leia<"CST_CFOP_SAIDA">();
        QStringList l = {n(p.leia<"CODIGOPEMU">()), n(p.leia<"CODIGOBARRA">().parteInteira()), n(p.leia<"TIPO">()),
                         p.leia<"DESCRICAO">(), p.leia<"FIGURACAO">(), n(unidade), preco(p.leia<"VENDA">()),
                         preco(p.leia<"VENDAFINAL">()), ValorToTexto(p.leia<"DESCPERC">()),
                         preco(p.leia<"DESCVALOR">()), ValorToTexto(p.leia<"ALIQUOTAICMS">()),
                         sn(p.leia<"SUBST_TRIBUTARIA">(), "X"), n(p.leia<"CODIGOPEMUGRUPO">()), QString(),
                         sn(p.leia<"DELETED">(), "I", "A"), ValorToTexto4Dec(p.leia<"PRECOCUSTO">()),
                         n(p.leia<"CODIGOFABRICANTE">()), QString(), QString(),
                         ValorToTexto3Dec(p.leia<"DESCONTO_QUANTIDADEMININA">()),
                         ValorToTexto(p.leia<"DESCONTO_PERCENTUALMAXIMO">()), n(p.leia<"SUGESTAO1_CODIGOPEMU">()),
                         n(p.leia<"SUGESTAO2_CODIGOPEMU">()), sn(p.leia<"PRODUTOPESADOBALANCA">(), "T", "F"),
                         n(p.leia<"TIPODEPRODUTO">()), n(p.leia<"CODIGOCOMBUSTIVEL">()), n(cstCfop % 1000),
                         n(p.leia<"CODIGONCM">().parteInteira()), n(p.leia<"CODIGOANP">().parteInteira()), QString(),
                         QString(), QString(), QString(), n(cstCfop / 1000)};
        const QStringList aux = auxiliares.value(n(p.leia<"CODIGOPEMU">()) + u'|' + n(p.leia<"TIPO">()), QStringList(8));
        l << aux.mid(0, 5) << QString() << QString() << QString() << QString() << aux.mid(5, 3);
        c.produtos.linhas << l;
        return false;
    });
    QHash<int32_t, int32_t> codigoCliente;
    // The customers' side files: kind-1 values by key, the MP price list by code.
    QHash<int32_t, QStringList> valoresTipo1;
    VarraArquivo<LayoutClienteVFInfo>(CaminhoDados(QStringLiteral("CLIENTES_VFINFO.DAT")), [&](const RegClienteVFInfo& v, int64_t) {
        valoresTipo1.insert(v.leia<"INDEXFIELD">(), {ValorToTexto(v.leia<"VALOR1">()), ValorToTexto(v.leia<"VALOR2">())});
        return false;
    });
    QStringList codigosMP, gruposMP;
    ListeGruposPrecoMP(codigosMP, gruposMP);
    VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& r, int64_t) {
        codigoCliente.insert(r.leia<"INDEXFIELD">(), r.leia<"CODIGOPEMU">());
        if (r.leia<"CODIGOPEMU">() <= 0) return false;
        const int opcoes = r.leia<"OPCOES">() / 100000;
        QString placa = r.leia<"PLACA">();
        placa.remove(u'-');
        c.clientes.linhas << QStringList{
            n(r.leia<"CODIGOPEMU">()), n(r.leia<"CODIGO">().parteInteira()), r.leia<"NOME">(), r.leia<"LOGRADOURO">(),
            r.leia<"BAIRRO">(), r.leia<"CIDADE">(), r.leia<"UF">(), r.leia<"CEP">(), r.leia<"CONTATO">(),
            r.leia<"TELEFONE">(), r.leia<"FAX">(), placa, r.leia<"CNPJ">(), r.leia<"CPF">(), r.leia<"IE">(),
            n(r.leia<"DELETED">() ? 2 : r.leia<"SITUACAO">()), sn(r.leia<"PRECODIFERENCIADO">(), "X"),
            ValorToTexto(Valor() - r.leia<"SALDO">()), QString(), n(r.leia<"TIPO">()), ValorToTexto(r.leia<"LIMITE">()),
            n(r.leia<"NUMERO">()), r.leia<"COMPLEMENTO">(), r.leia<"RAZAOSOCIAL">(), QString(), QString(),
            sn(r.leia<"APENASPLACASCADASTRADAS">(), "X"), sn(r.leia<"PLACAOBRIGATORIA">(), "T", "F"),
            sn(r.leia<"KMOBRIGATORIO">(), "T", "F"), n(r.leia<"GRUPO">().parteInteira()),
            sn(r.leia<"BIOMETRIA">(), "T", "F"), QString(), QString(), sn(opcoes / 100 == 1, "T", "F"),
            sn(opcoes / 10 % 10 == 1, "F", "T"), sn(opcoes % 10 == 1, "T", "F"), QString()};
        QStringList& l = c.clientes.linhas.last();
        const QStringList tipo1 = valoresTipo1.value(r.leia<"INDEXFIELD">(), {QString(), QString()});
        l[24] = tipo1[0];
        l[25] = tipo1[1];
        l[32] = gruposMP.value(codigosMP.indexOf(n(r.leia<"CODIGOPEMU">())));
        return false;
    });
    VarraArquivo<LayoutPlacaCliente>(CaminhoDados(QStringLiteral("CLIENTES_PLACAS.DAT")), [&](const RegPlacaCliente& p,
                                                                                             int64_t) {
        const int32_t codigo = codigoCliente.value(p.leia<"INDEXFIELD">());
        if (codigo > 0)
            c.placas.linhas << QStringList{n(codigo), p.leia<"PLACA">().remove(u'-'), p.leia<"DESCRICAO">()};
        return false;
    });
    VarraArquivo<LayoutFuncionario>(ArquivoFuncionarios(), [&](const RegFuncionario& f, int64_t) {
        if (f.leia<"CODIGOPEMU">() <= 0 || f.leia<"DELETED">()) return false;
        RegPerfilAcessoFuncionario perfil;
        const bool temPerfil = ReturnPerfilAcesso_ByIndex(f.leia<"INDEXFIELD">(), perfil);
        c.funcionarios.linhas << QStringList{n(f.leia<"CODIGOPEMU">()), n(f.leia<"CODIGO">()), n(f.leia<"TIPO">()),
                                             f.leia<"NOME">(), f.leia<"SENHA">(), f.leia<"SENHAPEMUGAS">(),
                                             temPerfil ? FlagsPerfilAcesso(perfil) : QString(),
                                             temPerfil ? n(perfil.leia<"CPF">().parteInteira()) : QString()};
        return false;
    });
    VarraArquivo<LayoutFormaPagamento>(CaminhoDados(QStringLiteral("FORMASPG.DAT")), [&](const RegFormaPagamento& f,
                                                                                          int64_t) {
        if (f.leia<"CODIGOPEMU">() <= 0 || f.leia<"DELETED">()) return false;
        c.formas.linhas << QStringList{n(f.leia<"CODIGOPEMU">()), n(f.leia<"CODIGOID">()), f.leia<"DESCRICAO">(),
                                       n(f.leia<"TIPO">()), n(f.leia<"PRAZO">()), n(f.leia<"CODTABELAPRECOESPECIAL">()),
                                       n(f.leia<"TIPOPRAZO">()), n(f.leia<"OPERACAO">()), n(f.leia<"COMUNICACAO">()),
                                       f.leia<"DESCRICAOFISCAL">(), sn(f.leia<"NAOACEITATROCO">(), "T", "F"),
                                       ValorToTexto3Dec(f.leia<"MULTIPLICADORFIDELIDADE">()),
                                       f.leia<"DESCRICAOIDENTIFICACAOCARTAO">(), QString(),
                                       n(f.leia<"CODIGOREDECARTAO">().parteInteira()),
                                       n(f.leia<"CODIGOBANDEIRACARTAO">().parteInteira())};
        return false;
    });
    VarraArquivo<LayoutCaixa>(CaminhoDados(QStringLiteral("CAIXAS.DAT")), [&](const RegCaixa& r, int64_t) {
        if (r.leia<"CODIGOPEMU">() <= 0 || r.leia<"DELETED">()) return false;
        c.caixas.linhas << QStringList{n(r.leia<"CODIGOPEMU">()), r.leia<"DESCRICAO">(), sn(r.leia<"ACERTO">() != 0, "X"),
                                       QString(), QString()};
        return false;
    });
    VarraArquivo<LayoutBico>(CaminhoDados(QStringLiteral("BICOS.DAT")), [&](const RegBico& b, int64_t) {
        if (b.leia<"CodigoPemu">() <= 0 || b.leia<"DELETED">()) return false;
        c.bicos.linhas << QStringList{n(b.leia<"CodigoPemu">()),
                                      n(b.leia<"CodigoVenda">()),
                                      n(codigoBarras.value(b.leia<"CodProduto">())),
                                      b.leia<"Identificacao">(),
                                      ValorToTexto3Dec(b.leia<"EncerranteInicial">()),
                                      ValorToTexto3Dec(b.leia<"EncerranteAtual">()),
                                      ValorToTexto3Dec(b.leia<"EncerranteMaximo">()),
                                      sn(b.leia<"PrecoDiferenciado">(), "X"),
                                      b.leia<"Hexa">(),
                                      n(b.leia<"TanqueLMC">()),
                                      ValorToTexto3Dec(b.leia<"CapacidadeTanque">()),
                                      b.leia<"CombustivelTanque">(),
                                      b.leia<"SiglaTanque">(),
                                      b.leia<"IDBomba">(),
                                      QString(),
                                      QString(),
                                      ValorToTexto3Dec(b.leia<"DiferencaEncerranteMecanico">()),
                                      ValorToTexto(b.leia<"ValorExportado1">()),
                                      ValorToTexto3Dec(b.leia<"ValorExportado2">()),
                                      QString(),
                                      QString(),
                                      QString()};
        return false;
    });
    for (const auto& [arquivo, tabela] : {std::pair{"DESPESAS.DAT", &c.despesas}, std::pair{"W6169193.DAT", &c.receitas}})
        VarraArquivo<LayoutDespesa>(CaminhoDados(QString::fromLatin1(arquivo)), [&](const RegDespesa& d, int64_t) {
            if (d.leia<"CODIGOPEMU">() > 0 && !d.leia<"DELETED">())
                tabela->linhas << QStringList{n(d.leia<"CODIGOPEMU">()), d.leia<"DESCRICAO">()};
            return false;
        });
    VarraArquivo<LayoutGrupoPreco>(CaminhoDados(QStringLiteral("GRUPOS_PRECOS.DAT")), [&](const RegGrupoPreco& g, int64_t) {
        c.gruposPrecos.linhas << QStringList{n(g.leia<"INDEXFIELD">()), g.leia<"NOME">(), n(g.leia<"SENHA">()),
                                             sn(g.leia<"RESTRITIVA">(), "T", "F")};
        return false;
    });
    VarraArquivo<LayoutGrupoPrecoProduto>(CaminhoDados(QStringLiteral("GRUPOS_PRECOS_PRODUTOS.DAT")),
                                          [&](const RegGrupoPrecoProduto& p, int64_t) {
                                              c.regrasPrecos.linhas << QStringList{
                                                  n(p.leia<"GRUPO">()), n(p.leia<"TIPO">()), n(p.leia<"CODIGO">()),
                                                  p.leia<"REGRA">(), ValorToTexto3Dec(p.leia<"VALOR">())};
                                              return false;
                                          });
    VarraArquivo<LayoutPrecoBico>(CaminhoDados(QStringLiteral("PPBICO.DAT")), [&](const RegPrecoBico& p, int64_t) {
        c.precosBico.linhas << QStringList{n(p.leia<"CodigoPemuBico">()), ValorToTexto3Dec(p.leia<"Preco">()),
                                           p.leia<"Descricao">()};
        return false;
    });
    VarraArquivo<LayoutChequeTroco>(CaminhoDados(QStringLiteral("W6169124.DAT")), [&](const RegChequeTroco& x, int64_t) {
        c.chequesTroco.linhas << QStringList{n(x.leia<"INDEXFIELD">()), n(x.leia<"NUMERO_CHEQUE">()),
                                             ValorToTexto(x.leia<"VALOR">()), x.leia<"NOMEBANCO">(),
                                             n(x.leia<"BANCO">()), n(x.leia<"EMISSAO">())};
        return false;
    });
    VarraArquivo<LayoutTanque>(CaminhoDados(QStringLiteral("W6169002.DAT")), [&](const RegTanque& t, int64_t) {
        c.tanques.linhas << QStringList{n(t.leia<"INDEXFIELD">()), sn(t.leia<"DELETED">(), "T", "F"),
                                        n(t.leia<"Situacao">()), t.leia<"Descricao">(),
                                        n(t.leia<"ValorInteiro">().parteInteira()), n(t.leia<"IndexCombustivel">()),
                                        n(t.leia<"TanqueLMC">()), ValorToTexto4Dec(t.leia<"Capacidade">()),
                                        n(DataToDiaSerial(t.leia<"ValidoDe">())), n(DataToDiaSerial(t.leia<"ValidoAte">())),
                                        ValorToTexto4Dec(t.leia<"Estoque">())};
        return false;
    });
    VarraArquivo<LayoutCombustivel>(CaminhoDados(QStringLiteral("W6169001.DAT")), [&](const RegCombustivel& f, int64_t) {
        c.combustiveis.linhas << QStringList{
            n(f.leia<"INDEXFIELD">()), sn(f.leia<"DELETED">(), "T", "F"), n(f.leia<"TipoCombustivel">()),
            f.leia<"Descricao">(), f.leia<"Sigla">(), n(f.leia<"CodigoContaContabil">().parteInteira()),
            n(f.leia<"CodigoCombustivel">().parteInteira()), ValorToTexto4Dec(f.leia<"PrecoReferencia">()),
            ValorToTexto3Dec(f.leia<"PrecoUnitario">()), ValorToTexto3Dec(f.leia<"Valor3Dec">()),
            ValorToTexto(f.leia<"AliquotaICMS">()), ValorToTexto(f.leia<"AliquotaICMSST">()),
            ValorToTexto(f.leia<"Valor2DecB">()), f.leia<"Texto4">(), ValorToTexto(f.leia<"BaseUnitariaICMSST">()),
            n(f.leia<"ValorInteiro2">().parteInteira()), ValorToTexto3Dec(f.leia<"QuantidadeMinimaDesconto">()),
            ValorToTexto(f.leia<"PercentualMaximoDesconto">()), f.leia<"Texto12">(), n(f.leia<"Inteiro">())};
        return false;
    });
    CarregueListaComControle(CaminhoDados(QStringLiteral("W6169144.DAT")), c.kits, ConstantesVerificacao::ListaKitsP1,
                             ConstantesVerificacao::ListaKitsP2);
    return c;
}

bool GraveExportacao(const QString& pasta, const CadastrosRetaguarda& c, const EmpresaExportada& empresa) {
    const EscritorExportacao escritor(pasta);
    bool ok = escritor.graveEmpresa(empresa);
    for (const TabelaExportada* t : {&c.clientes, &c.produtos, &c.bicos, &c.funcionarios, &c.formas, &c.caixas, &c.placas,
                                     &c.despesas, &c.receitas, &c.gruposPrecos, &c.regrasPrecos, &c.precosBico,
                                     &c.chequesTroco, &c.tanques, &c.combustiveis})
        ok = escritor.graveTabela(*t) && ok;
    if (!c.kits.isEmpty())
        ok = SalveListaComControle(c.kits, caminho(pasta, QStringLiteral("KITPRODUTOS.PEMU")), ConstantesVerificacao::ListaKitsP1,
                                   ConstantesVerificacao::ListaKitsP2) &&
             ok;
    if (!c.kitsVigencia.isEmpty())
        ok = SalveListaComControle(c.kitsVigencia, caminho(pasta, QStringLiteral("KITPRODUTOSVIGENCIA.PEMU")),
                                   ConstantesVerificacao::ListaKitsP1, ConstantesVerificacao::ListaKitsP2) &&
             ok;
    if (!c.biometria.linhas.isEmpty()) ok = escritor.graveTabela(c.biometria) && ok;
    if (!c.locaisImpressao.isEmpty())
        ok = GraveListaRetaguarda(caminho(pasta, QStringLiteral("WC6169004LI.PEMU")), c.locaisImpressao, false) && ok;
    if (!c.dadosGLP.isEmpty())
        ok = GraveListaRetaguarda(caminho(pasta, QStringLiteral("WC6169004GLP.PEMU")), c.dadosGLP, true) && ok;
    for (const TabelaExportada* t : {&c.listaNegra, &c.convenios})
        if (!t->linhas.isEmpty()) ok = escritor.graveTabela(*t) && ok;
    const auto graveProtegida = [&](const char* nome, const QList<QStringList>& linhas) {
        QStringList texto;
        for (const QStringList& l : linhas) texto << exportacao::MonteLinha(l);
        if (!texto.isEmpty())
            ok = GraveArquivoOpcoes(QString::fromLatin1(nome), caminho(pasta, QString::fromLatin1(nome)), texto) && ok;
    };
    graveProtegida("CADMCR.PEMU", c.restricoesMesas);
    graveProtegida("W6169013RF.PEMU", c.precosRFID);
    return ok;
}

bool GraveExportacaoPosicao(const QString& pasta, const PosicaoRetaguarda& p, const EmpresaExportada& empresa) {
    const EscritorExportacao escritor(pasta);
    TabelaExportada t{QStringLiteral("POSICAO.PEMU"), {{QStringLiteral("DT"), p.data}}};
    for (int caixa : p.caixas) t.linhas << QStringList{QStringLiteral("CX"), n(caixa)};
    for (const QStringList& l : p.produtos) t.linhas << QStringList{QStringLiteral("PR")} + l;
    for (const QStringList& l : p.clientes) t.linhas << QStringList{QStringLiteral("CL")} + l + QStringList{{}, {}};
    return escritor.graveEmpresa(empresa) && escritor.graveTabela(t) &&
           GraveManifestoExportacao(pasta, QStringLiteral("ATUALIZA.POS"),
                                    {QStringLiteral("EMPRESA.PEMU"), QStringLiteral("POSICAO.PEMU")});
}

bool GereExportacaoPosicaoDemo(const QString& pasta, const QString& cnpjEstacao) {
    PosicaoRetaguarda p;
    p.data = DiaSerialToData(ReturnDiaSerialHoje());
    for (const QStringList& l : LeiaCadastrosEstacao().produtos.linhas)
        if (l.value(2) == QLatin1String("0")) p.produtos << QStringList{l[0], QStringLiteral("100,00"), QStringLiteral("10,00")};
    EmpresaExportada empresa;
    empresa.cnpj = cnpjEstacao;
    return GraveExportacaoPosicao(pasta, p, empresa);
}

bool DanifiqueListaProtegida(const QString& arquivo) {
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo, linhas) || linhas.isEmpty() || linhas[0].isEmpty()) return false;
    QChar& c = linhas[0][0];
    c = c.isDigit() ? QChar(u'0' + (c.digitValue() + 1) % 10) : QChar(u'0');
    return GraveArquivoTexto(arquivo, linhas.join(QStringLiteral("\r\n")));
}

namespace {

// The older form of a table: the fields it keeps, in its order, from each line of the newer one.
TabelaExportada formaFIP(const TabelaExportada& t, const QString& arquivo, std::initializer_list<int> campos) {
    TabelaExportada f{arquivo, {}};
    for (const QStringList& l : t.linhas) {
        QStringList c;
        for (int i : campos) c << l.value(i);
        f.linhas << c;
    }
    return f;
}

}  // namespace

bool GraveExportacaoFIP(const QString& pasta, const CadastrosRetaguarda& c, const EmpresaExportada& empresa) {
    const EscritorExportacao escritor(pasta);
    bool ok = escritor.graveEmpresa(empresa, true);
    const TabelaExportada tabelas[] = {
        formaFIP(c.clientes, QStringLiteral("CLIENTES.FIP"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17}),
        formaFIP(c.produtos, QStringLiteral("PRODUTOS.FIP"), {0, 1, 2, 3, 4, 5, 7, 15, 10}),
        formaFIP(c.bicos, QStringLiteral("Bicos.FIP"), {0, 1, 2, 3, 5, 6, 8}),
        formaFIP(c.funcionarios, QStringLiteral("FUNC.FIP"), {0, 1, 3, 4}),
        formaFIP(c.formas, QStringLiteral("FormasPG.FIP"), {0, 1, 2, 3, 4}),
        formaFIP(c.caixas, QStringLiteral("CAIXAS.FIP"), {0, 1, 2}),
        formaFIP(c.despesas, QStringLiteral("DESPESAS.FIP"), {0, 1}),
        formaFIP(c.placas, QStringLiteral("PLACAS.FIP"), {0, 1, 2}),
    };
    for (const TabelaExportada& t : tabelas) ok = escritor.graveTabela(t) && ok;
    return ok;
}

QStringList LinhaProdutoNovo(int codigo, qint64 codigoBarra, const QString& descricao, const QString& preco,
                             const QString& aliquota) {
    QStringList l(46);
    l[0] = n(codigo);
    l[1] = n(codigoBarra);
    l[2] = QStringLiteral("0");
    l[3] = descricao;
    l[4] = descricao;
    l[5] = QStringLiteral("0");
    l[6] = l[7] = preco;
    l[10] = aliquota;
    l[12] = QStringLiteral("2");
    l[13] = QStringLiteral("BEBIDAS");
    l[14] = QStringLiteral("A");
    l[26] = QStringLiteral("0");
    l[27] = QStringLiteral("22021000");
    l[33] = QStringLiteral("5102");
    return l;
}

QStringList LinhaClienteNovo(int codigo, qint64 identificacao, const QString& nome, const QString& cpf) {
    QStringList l(37);
    l[0] = n(codigo);
    l[1] = n(identificacao);
    l[2] = nome;
    l[3] = QStringLiteral("RUA DA RETAGUARDA");
    l[5] = QStringLiteral("SAO PAULO");
    l[6] = QStringLiteral("SP");
    l[13] = cpf;
    l[15] = QStringLiteral("0");
    l[17] = QStringLiteral("0,00");
    l[20] = QStringLiteral("1000,00");
    return l;
}

QStringList LinhaFuncionarioNovo(int codigo, int identificacao, const QString& nome, const QString& senha) {
    // The back office sends the password's code, the form the till compares a typed password by;
    // every access flag 0: nothing refused.
    return {n(codigo), n(identificacao), QStringLiteral("2"), nome, n(ReturnCodigoSenha(senha)), QString(),
            QString(70, u'0'), QString()};
}

bool SimuleEditorWindows(const QString& pasta, const QString& utf8) {
    const QStringList arquivos = QDir(pasta).entryList({QStringLiteral("*.PEMU")}, QDir::Files);
    for (const QString& nome : arquivos) {
        QFile f(caminho(pasta, nome));
        if (!f.open(QIODevice::ReadOnly)) return false;
        QByteArray bytes = f.readAll();
        f.close();
        if (nome.compare(utf8, Qt::CaseInsensitive) == 0) bytes = Codec::deWin1252(bytes).toUtf8();
        if (!SubstituaArquivo(caminho(pasta, nome), "\xEF\xBB\xBF" + bytes)) return false;
    }
    return true;
}

bool GereExportacaoDemo(const QString& pasta, const QString& cnpjEstacao) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    // Exported again after an update, the new ones are replaced rather than doubled.
    const auto semCodigo = [](TabelaExportada& t, const QString& codigo) {
        t.linhas.removeIf([&](const QStringList& l) { return l.value(0) == codigo; });
    };
    semCodigo(c.produtos, QStringLiteral("5001"));
    semCodigo(c.clientes, QStringLiteral("777"));
    semCodigo(c.funcionarios, QStringLiteral("77"));
    c.produtos.linhas << LinhaProdutoNovo(5001, 7890000099991, QStringLiteral("REFRIGERANTE RETAGUARDA 600ML"),
                                          QStringLiteral("6,50"));
    c.clientes.linhas << LinhaClienteNovo(777, 777, QStringLiteral("CLIENTE RETAGUARDA"), QStringLiteral("52998224725"));
    c.funcionarios.linhas << LinhaFuncionarioNovo(77, 77, QStringLiteral("OPERADOR RETAGUARDA"), QStringLiteral("7777"));
    ReferenciasRetaguarda referencias = LeiaReferenciasEstacao();
    referencias.faturas.removeIf([](const QStringList& l) { return l.value(3) == QLatin1String("4"); });
    const int32_t hoje = ReturnDiaSerialHoje();
    referencias.faturas << LinhaFaturaNova(4, 202677, 777, hoje - 2, hoje + 20, QStringLiteral("95,30"));
    EmpresaExportada empresa;
    empresa.cnpj = cnpjEstacao;
    return GraveExportacao(pasta, c, empresa) && GraveReferencias(pasta, referencias);
}

bool GereExportacaoCadastrosDemo(const QString& pasta, const QString& cnpjEstacao) {
    // The manifest lists every file of this export, and none an earlier one left in the folder.
    const QDateTime inicio = QDateTime::currentDateTimeUtc().addMSecs(-10);
    if (!GereExportacaoDemo(pasta, cnpjEstacao)) return false;
    QStringList arquivos;
    for (const QString& nome : ListaArquivosMascara(caminho(pasta, QStringLiteral("*.PEMU"))))
        if (QFileInfo(caminho(pasta, nome)).lastModified().toUTC() >= inicio) arquivos << nome;
    return GraveManifestoExportacao(pasta, QStringLiteral("ATUALIZA.CAD"), arquivos);
}
