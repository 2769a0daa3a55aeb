// Cash tables of the server database: withdrawals and their collection, the entries of a
// shift, the shifts with their initial totalizers, the marks of a closing, the change cheques,
// the registers, the pending fuelings of a closing, the declared values and the value exchanges.
#include "data/regs_flags.h"
#include "data/schema/executor_esquema.h"
#include "data/schema/migracao_caixas.h"
#include "data/schema/passos.h"

using namespace esquema;

namespace {

const DefTabela SANGRIA_MAIN{
    "SANGRIA_MAIN",
    {
        col("INDEXFIELD", "NUMERIC(11,0)", NN),
        col("COD_CAIXA", "INTEGER", NN),
        col("DATA_HORA", "NUMERIC(14,0)", NN),
        col("CODPEMU_RESPONSAVEL", "INTEGER", true, "0"),
        col("NOME_RESPONSAVEL", "VARCHAR(30)"),
        col("CODPEMU_FORMAPG", "INTEGER", true, "0"),
        col("DESCRICAO_FORMAPG", "VARCHAR(30)"),
        col("COD_RECOLHIMENTO", "NUMERIC(11,0)", true, "0"),
        col("OBSERVACAO", "VARCHAR(100)"),
        col("VALOR", "NUMERIC(14,2)", true, "0"),
        col("NUMERO_COO", "INTEGER", true, "0"),
        col("NUMERO_GNF", "INTEGER", true, "0"),
        col("BRINKS_COD_COFRE", "VARCHAR(12)"),
        col("BRINKS_FUNCIONARIO", "VARCHAR(30)"),
        col("BRINKS_NSERIE_COFRE", "VARCHAR(20)"),
        col("BRINKS_NUM_RECIBO", "NUMERIC(14,0)", true, "0"),
        col("BRINKS_DATA_DEP", "VARCHAR(10)"),
        col("BRINKS_HORA_DEP", "VARCHAR(10)"),
        col("BRINKS_ID_DEPOSITO", "NUMERIC(14,0)", true, "0"),
        col("BRINKS_VIA_LEITORA", "VARCHAR(1)", true, "'F'", true),
        col("BRINKS_GTV", "VARCHAR(20)"),
    },
    {{"SANGRIA_MAIN", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela SANGRIA_CORRECAO{
    "SANGRIA_CORRECAO",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("NUMERO_SANGRIA", "NUMERIC(11,0)", NN),
        col("COD_CAIXA", "INTEGER", NN),
        col("DATA_HORA", "NUMERIC(14,0)", NN),
        col("CODPEMU_RESPONSAVEL", "INTEGER", true, "0"),
        col("VALOR_ORIGINAL", "NUMERIC(14,2)", true, "0"),
        col("NOVO_VALOR", "NUMERIC(14,2)", true, "0"),
    },
    {{"SANGRIA_CORRECAO", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela COLETA_SANGRIA_MAIN{
    "COLETA_SANGRIA_MAIN",
    {
        col("INDEXFIELD", "NUMERIC(11,0)", NN),
        col("COD_CAIXA", "INTEGER", NN),
        col("DATA_HORA", "NUMERIC(14,0)", NN),
        col("CODPEMU_RESPONSAVEL", "INTEGER", true, "0"),
        col("NOME_RESPONSAVEL", "VARCHAR(30)"),
        col("CODPEMU_EMPRESA", "INTEGER", true, "0"),
        col("NOME_EMPRESA", "VARCHAR(50)"),
        col("FIEL", "VARCHAR(50)"),
        col("PLACA", "VARCHAR(8)"),
        col("GUIA_TRANSPORTE", "VARCHAR(30)"),
        col("OBSERVACAO", "VARCHAR(100)"),
        col("VALOR_TOTAL", "NUMERIC(14,2)", true, "0"),
    },
    {{"COLETA_SANGRIA_MAIN", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela CAIXAS_LANCAMENTOS{
    "CAIXAS_LANCAMENTOS",
    {
        col("CODIGO_CAIXA", "INTEGER", true, "0"),
        col("TIPO", "INTEGER", true, "0"),
        col("CODIGO_TIPO", "INTEGER", true, "-1"),
        col("VALOR", "NUMERIC(14,2)", true, "0"),
        col("DC", "INTEGER", true, "0"),
        col("FORMAPG_1", "INTEGER", true, "0"),
        col("VALOR_1", "NUMERIC(14,2)", true, "0"),
        col("DEPOSITO_1", "INTEGER", true, "0"),
        col("FORMAPG_2", "INTEGER", true, "0"),
        col("VALOR_2", "NUMERIC(14,2)", true, "0"),
        col("DEPOSITO_2", "INTEGER", true, "0"),
        col("FORMAPG_3", "INTEGER", true, "0"),
        col("VALOR_3", "NUMERIC(14,2)", true, "0"),
        col("DEPOSITO_3", "INTEGER", true, "0"),
        col("FORMAPG_4", "INTEGER", true, "0"),
        col("VALOR_4", "NUMERIC(14,2)", true, "0"),
        col("DEPOSITO_4", "INTEGER", true, "0"),
        col("CODIGOPEMU_OPERADOR", "INTEGER", true, "0"),
    },
    {},
};

const DefTabela CAIXAS_TOTAL{
    "CAIXAS_TOTAL",
    {
        col("INDEXFIELD", "INTEGER", true, "0"),
        col("DELETED", "CHAR(1)", true, "'F'", true),
        col("DATA_ABERTURA", "INTEGER", true, "0"),
        col("DATA_FECHAMENTO", "INTEGER", true, "0"),
        col("HORA_ABERTURA", "INTEGER", true, "0"),
        col("HORA_FECHAMENTO", "INTEGER", true, "0"),
        col("CAIXA", "INTEGER", true, "0"),
        col("RESPONSAVEL", "INTEGER", true, "0"),
        col("BICOS", "VARCHAR(510)", NN),
        col("VALOR_ABERTURA", "NUMERIC(14,2)", true, "0"),
        col("VALOR_FECHAMENTO", "NUMERIC(14,2)", true, "0"),
        col("DIF_CAIXA", "NUMERIC(14,2)", true, "0"),
        col("TROCO_FINAL", "NUMERIC(14,2)", true, "0"),
        col("IDCOPIA", "INTEGER", true, "0"),
        col("CODIGOPEMU_OPERADOR", "INTEGER", true, "0"),
        col("CUPOM_MAIN_ID_INICIAL", "INTEGER", true, "0"),
        col("FECHADO_SEM_ABAST_PENDENTES", "CHAR(1)", true, "'F'", true),
        col("ULTIMO_CAIXA", "CHAR(1)", true, "'F'", true),
        col("SEQ_FECHAMENTO", "INTEGER", true, "0"),
        col("OPERACAO_STAND_ALONE", "CHAR(1)", true, "'F'", true),
    },
    {{"CAIXAS_TOTAL", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela CAIXAS_ENCERRANTE{
    "CAIXAS_ENCERRANTE",
    {
        col("CAIXAS_TOTAL_ID", "INTEGER", true, "0"),
        col("BICO_CODPEMU", "INTEGER", true, "0"),
        col("ENCERRANTE_INICIAL", "NUMERIC(14,3)", true, "0"),
    },
    {},
};

const DefTabela FECHCX_VDACOMPL{
    "FECHCX_VDACOMPL",
    {
        col("COD_CAIXA", "INTEGER", true, "0"),
        col("DATAHORA_PENDENCIA", "NUMERIC(14,0)", true, "0"),
        col("MACHINE_NAME", "VARCHAR(100)", NN),
        col("TIPO_PRODUTO", "INTEGER", true, "0"),
        col("CODIGO_PRODUTO", "INTEGER", true, "0"),
        col("QDE", "NUMERIC(14,3)", true, "0"),
        col("ENCERRANTE_FINAL", "NUMERIC(14,3)", true, "0"),
    },
    {},
};

const DefTabela FECHAMENTOCAIXA_CHEQUESTROCO{
    "FECHAMENTOCAIXA_CHEQUESTROCO",
    {
        col("COD_CAIXA", "INTEGER", NN),
        col("NOMEBANCO", "VARCHAR(60)"),
        col("BANCO", "INTEGER", true, "0"),
        col("VALOR", "NUMERIC(14,2)", true, "0"),
        col("NUMERO_CHEQUE", "INTEGER", true, "0"),
        col("COD_CHEQUESTROCO_MAIN", "INTEGER", true, "0"),
        col("EMISSAO", "INTEGER", true, "0"),
        col("TIPO_UTILIZACAO", "INTEGER", true, "0"),
        col("COD_TIPO_UTILIZACAO", "INTEGER", NN),
        col("DOCUMENTO", "VARCHAR(60)"),
    },
    {},
};

const DefTabela CAIXAS_MAIN{
    "CAIXAS_MAIN",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("CODIGOPEMU", "INTEGER", NN),
        col("DELETED", "CHAR(1)", true, "'F'", true),
        col("DESCRICAO", "VARCHAR(40)"),
    },
    {{"PK_CAIXAS_MAIN", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela CAIXA_EM_FECHTO{
    "CAIXA_EM_FECHTO",
    {
        col("COD_CAIXA", "INTEGER", NN),
        col("INDEXFIELD_ABAST", "INTEGER", true, "0"),
        col("DATAHORA", "NUMERIC(14,0)", true, "0"),
        col("MAQUINA", "VARCHAR(30)"),
    },
    {{"PK_CAIXA_EM_FECHTO", "PRIMARY KEY (COD_CAIXA)"}},
};

const DefTabela CAIXAS_ABASTECIMENTOS_PENDENTES{
    "CAIXAS_ABASTECIMENTOS_PENDENTES",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("BICO_LMC", "INTEGER", NN),
        col("DATA", "INTEGER", NN),
        col("HORA", "INTEGER", NN),
        col("PPL", "NUMERIC(12,3)", NN),
        col("VOLUME", "NUMERIC(12,3)", NN),
        col("VALOR", "NUMERIC(12,2)", NN),
        col("CODIGO_VENDEDOR", "INTEGER", NN),
        col("ENCERRANTE_FINAL", "NUMERIC(12,3)", true, "0"),
        col("INDEXFIELD_PEMUAUT", "INTEGER", NN),
    },
    {},
};

const DefTabela DETALHARVALORES_FORMAPG{
    "DETALHARVALORES_FORMAPG",
    {
        col("EMP", "INTEGER", NN),
        col("FECHAMENTO_CAIXA_ID", "INTEGER", true, "0"),
        col("FORMAPG_ID", "INTEGER", true, "0"),
        col("VALOR", "NUMERIC(14,2)", true, "0"),
        col("HORA", "INTEGER", true, "0"),
        col("DATA", "INTEGER", true, "0"),
    },
    {},
};

const DefTabela TROCA_VALORES_MAIN{
    "TROCA_VALORES_MAIN",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("COD_CAIXA", "INTEGER", NN),
        col("USUARIO_RESPONSAVEL_ID", "INTEGER", NN),
        col("RESPONSAVEL_CODPEMU", "INTEGER", NN),
        col("CLIENTES_MAIN_ID", "INTEGER"),
        col("DATA_MOVIMENTO", "INTEGER", NN),
        col("HORA_MOVIMENTO", "INTEGER", NN),
    },
    {},
};

const std::vector<Coluna> ColunasValoresTroca{
    col("TROCA_VALORES_MAIN_ID", "INTEGER", NN),
    col("SEQ", "INTEGER", NN),
    col("FORMAPG_MAIN_ID", "INTEGER", NN),
    col("FORMAPG_MAIN_CODIGO", "INTEGER", NN),
    col("FORMAPG_MAIN_CODPEMU", "INTEGER", NN),
    col("VALOR", "NUMERIC(14,2)", NN),
    col("TIPO_ORIGEM", "INTEGER"),
    col("IDX_ORIGEM", "INTEGER"),
};

const DefTabela TROCA_VALORES_RECEBIMENTOS{
    "TROCA_VALORES_RECEBIMENTOS",
    ColunasValoresTroca,
    {{"PK_TROCA_VALORES_RECEBIMENTOS", "PRIMARY KEY (TROCA_VALORES_MAIN_ID, SEQ, FORMAPG_MAIN_ID)"}},
};

const DefTabela TROCA_VALORES_TROCO{
    "TROCA_VALORES_TROCO",
    ColunasValoresTroca,
    {{"PK_TROCA_VALORES_TROCO", "PRIMARY KEY (TROCA_VALORES_MAIN_ID, SEQ, FORMAPG_MAIN_ID)"}},
};

// Keyed on the cheque itself: one exchange may receive several cheques, which a key on the
// exchange and the shift would refuse from the second one on.
const DefTabela TROCA_VAL_CHEQUES_RECEBIDOS{
    "TROCA_VAL_CHEQUES_RECEBIDOS",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("TROCA_VALORES_MAIN_ID", "INTEGER", NN),
        col("CAIXA_MAIN_ID", "INTEGER", NN),
        col("BANCO", "VARCHAR(3)", NN),
        col("AGENCIA", "VARCHAR(4)", NN),
        col("CONTA", "VARCHAR(10)", NN),
        col("NUMERO_CHEQUE", "VARCHAR(6)", NN),
        col("VALOR", "NUMERIC(14,2)", NN),
        col("NOME", "VARCHAR(40)"),
        col("TELEFONE", "VARCHAR(15)"),
        col("ENDERECO", "VARCHAR(100)"),
        col("CODIGO_TRANSACAO", "VARCHAR(10)"),
        col("VEICULO", "VARCHAR(20)"),
        col("PLACA", "VARCHAR(8)"),
        col("CPFCNPJ_EMISSOR", "VARCHAR(14)"),
        col("AUTORIZADO_POR", "INTEGER"),
        col("CMC7", "VARCHAR(40)", NN),
    },
    {{"PK_TROCA_VAL_CHEQUES_RECEBIDOS", "PRIMARY KEY (INDEXFIELD)"}},
};

Passo passo(int numero, const char* rotina) {
    return Passo{numero, QString::fromLatin1(rotina), BancoEsquema::Servidor, nullptr, {}};
}

// Indexes NOME_I1, NOME_I2... on the columns given, in order.
Acoes indicesNumerados(const QString& tabela, const QList<QStringList>& colunas, const Falha& f = {}) {
    Acoes acoes;
    for (int i = 0; i < colunas.size(); ++i) {
        Falha falhaIndice = f;
        const QString nome = tabela + QStringLiteral("_I") + QString::number(i + 1);
        if (!falhaIndice.frase.isEmpty() && falhaIndice.objeto.isEmpty()) falhaIndice.objeto = nome;
        acoes.push_back(indice(nome, colunas[i], falhaIndice));
    }
    return acoes;
}

Passo passoSangria() {
    // An older table receives the smart-safe columns in the order they were introduced; each
    // one is filled in the rows already there, unchecked.
    Acoes brinks;
    const std::pair<const char*, const char*> colunas[] = {
        {"BRINKS_COD_COFRE", "''"}, {"BRINKS_NSERIE_COFRE", "''"}, {"BRINKS_NUM_RECIBO", "0"},
        {"BRINKS_ID_DEPOSITO", "0"}, {"BRINKS_VIA_LEITORA", "'F'"}, {"BRINKS_GTV", "''"},
        {"BRINKS_FUNCIONARIO", "''"}, {"BRINKS_DATA_DEP", "''"}, {"BRINKS_HORA_DEP", "''"},
    };
    for (const auto& [nome, valor] : colunas)
        brinks.push_back(coluna(QString::fromLatin1(nome), {},
                                {correcao(QStringLiteral("UPDATE SANGRIA_MAIN SET %1 = %2")
                                              .arg(QString::fromLatin1(nome), QString::fromLatin1(valor)))}));

    Acoes sangria = indicesNumerados("SANGRIA_MAIN", {{"INDEXFIELD"}, {"COD_RECOLHIMENTO"}, {"COD_CAIXA"}, {"DATA_HORA"}});
    sangria.push_back(generator("SANGRIA_MAIN_G1"));
    Acoes correcoes = indicesNumerados("SANGRIA_CORRECAO", {{"INDEXFIELD"}, {"COD_CAIXA"}, {"NUMERO_SANGRIA"}});
    correcoes.push_back(generator("SANGRIA_CORRECAO_G1"));
    Acoes coletas = indicesNumerados("COLETA_SANGRIA_MAIN", {{"INDEXFIELD"}, {"COD_CAIXA"}});
    coletas.push_back(generator("COLETA_SANGRIA_MAIN_G1"));

    Passo p = passo(23, "AtualizeTabelasSangria");
    p.itens.push_back(tabela(SANGRIA_MAIN, sangria, brinks));
    p.itens.push_back(tabela(SANGRIA_CORRECAO, correcoes));
    p.itens.push_back(tabela(COLETA_SANGRIA_MAIN, coletas));
    return p;
}

const QString SessaoTamanho = QStringLiteral("BDVERSION");
const QString ChaveTamanho = QStringLiteral("METADATA.TAMANHO");
const QString UsuarioBicos = QStringLiteral("CAIXAS_TOTAL.BICOS");

// The nozzle list of an older table is widened to 510 characters; the registry remembers it,
// and a failed widening leaves it unmarked, so that the next start-up tries again.
bool AlargueBicosCaixasTotal(ExecutorEsquema& ex) {
    QString tamanho;
    REGS_LerValor(SessaoTamanho, ChaveTamanho, UsuarioBicos, tamanho);
    if (tamanho == QLatin1String("510")) return true;
    if (!ex.execute(QStringLiteral("ALTER TABLE CAIXAS_TOTAL ALTER COLUMN BICOS TYPE VARCHAR(510)"),
                    falha(QString::fromUtf8("criação de nova tabela"), QStringLiteral("CAIXAS_TOTAL"))))
        return false;
    REGS_GravarValor(SessaoTamanho, ChaveTamanho, UsuarioBicos, QStringLiteral("510"));
    return true;
}

Passo passoCaixasTotal() {
    const Falha falhaTabela = falha(QString::fromUtf8("criação de nova tabela"), QStringLiteral("CAIXAS_TOTAL"));
    // Columns newer versions added: an older table gets them as a new one has them, unfilled.
    Acoes existe{
        coluna("CUPOM_MAIN_ID_INICIAL", falhaTabela),
        coluna("FECHADO_SEM_ABAST_PENDENTES", falhaTabela),
        coluna("ULTIMO_CAIXA", falhaTabela),
        coluna("SEQ_FECHAMENTO", falhaTabela),
        coluna("OPERACAO_STAND_ALONE", falhaTabela),
        generator("CAIXAS_TOTAL_FECH_G1"),
        especial(AlargueBicosCaixasTotal),
    };
    // The first shift of a new table is numbered above every shift of the older shift file.
    Acoes criada{generator("CAIXAS_TOTAL_G1", {}, 2000001), generator("CAIXAS_TOTAL_FECH_G1")};
    for (Acao& a : indicesNumerados("CAIXAS_TOTAL", {{"INDEXFIELD"}, {"DATA_ABERTURA"}, {"DATA_FECHAMENTO"}}))
        criada.push_back(std::move(a));

    Passo p = passo(25, "AtualizeTabelasCaixasTotal");
    p.itens.push_back(tabela(CAIXAS_TOTAL, criada, existe));
    p.itens.push_back(tabela(CAIXAS_ENCERRANTE, indicesNumerados("CAIXAS_ENCERRANTE", {{"CAIXAS_TOTAL_ID"}})));
    p.itens.push_back(avulso(especial([](ExecutorEsquema&) { return MigreCaixasDATParaBD(); })));
    return p;
}

Passo passoTabela(int numero, const char* rotina, const DefTabela& def, Acoes seCriada) {
    Passo p = passo(numero, rotina);
    p.itens.push_back(tabela(def, std::move(seCriada)));
    return p;
}

Passo passoTrocaValores() {
    const Falha indiceTroca = falha(QString::fromUtf8("criação do indíce"), {});
    Acoes main{generator("GEN_TROCA_VALORES_MAIN",
                         falha(QString::fromUtf8("criação de generator"), QStringLiteral("CREATE GEN_TROCA_VALORES_MAIN"),
                               QStringLiteral(" na tabela TROCA_VALORES_MAIN")))};
    for (Acao& a : indicesNumerados("TROCA_VALORES_MAIN",
                                    {{"INDEXFIELD"}, {"CLIENTES_MAIN_ID"}, {"DATA_MOVIMENTO", "HORA_MOVIMENTO"}, {"COD_CAIXA"}},
                                    indiceTroca))
        main.push_back(std::move(a));
    Acoes cheques{generator("GEN_TROCA_VAL_CHEQUES_RECEBIDOS",
                            falha(QString::fromUtf8("criação de generator"), QStringLiteral("GEN_TROCA_VAL_CHEQUES_RECEBIDOS"),
                                  QStringLiteral(" na tabela TROCA_VAL_CHEQUES_RECEBIDOS")))};
    for (Acao& a : indicesNumerados("TROCA_VAL_CHEQUES_RECEBIDOS",
                                    {{"INDEXFIELD"}, {"TROCA_VALORES_MAIN_ID"}, {"CAIXA_MAIN_ID"}, {"AUTORIZADO_POR"}},
                                    indiceTroca))
        cheques.push_back(std::move(a));

    Passo p = passo(81, "AtualizeTabelasTrocaValores");
    p.itens.push_back(tabela(TROCA_VALORES_MAIN, main));
    p.itens.push_back(tabela(TROCA_VALORES_RECEBIMENTOS,
                             indicesNumerados("TROCA_VALORES_RECEBIMENTOS",
                                              {{"TROCA_VALORES_MAIN_ID"}, {"FORMAPG_MAIN_ID"}}, indiceTroca)));
    p.itens.push_back(tabela(TROCA_VALORES_TROCO,
                             indicesNumerados("TROCA_VALORES_TROCO",
                                              {{"TROCA_VALORES_MAIN_ID"}, {"FORMAPG_MAIN_ID"}}, indiceTroca)));
    p.itens.push_back(tabela(TROCA_VAL_CHEQUES_RECEBIDOS, cheques));
    return p;
}

}  // namespace

std::vector<Passo> PassosTabelasCaixa() {
    Acoes cheques = indicesNumerados("FECHAMENTOCAIXA_CHEQUESTROCO", {{"COD_CAIXA"}});
    cheques.push_back(generator("FECHAMENTOCAIXA_CHEQUESTROCO_G1"));
    return {
        passoSangria(),
        passoTabela(24, "AtualizeTabelaCaixasLancamentos", CAIXAS_LANCAMENTOS,
                    indicesNumerados("CAIXAS_LANCAMENTOS", {{"CODIGO_CAIXA"}, {"CODIGO_TIPO"}})),
        passoCaixasTotal(),
        passoTabela(26, "AtualizeTabelaFechCxVdaCompl", FECHCX_VDACOMPL,
                    indicesNumerados("FECHCX_VDACOMPL", {{"COD_CAIXA"}, {"DATAHORA_PENDENCIA"}})),
        passoTabela(28, "AtualizeTabelaChequesTrocoFechamento", FECHAMENTOCAIXA_CHEQUESTROCO, cheques),
        passoTabela(42, "AtualizeTabelaCaixaEmFechamento", CAIXA_EM_FECHTO,
                    indicesNumerados("CAIXA_EM_FECHTO", {{"COD_CAIXA"}})),
        passoTabela(49, "AtualizeTabelaCaixasMain", CAIXAS_MAIN,
                    indicesNumerados("CAIXAS_MAIN", {{"CODIGOPEMU"}},
                                     falha(QString::fromUtf8("criação de indice"), {}))),
        passoTabela(63, "AtualizeTabelaAbastecimentosPendentes", CAIXAS_ABASTECIMENTOS_PENDENTES,
                    {indice("CAIXAS_ABAST_PENDENTES_I1", {"INDEXFIELD"},
                            falha(QString::fromUtf8("criação novo índice na tabela"), "CAIXAS_ABAST_PENDENTES_I1"))}),
        passoTabela(73, "AtualizeTabelaDetalharValores", DETALHARVALORES_FORMAPG,
                    indicesNumerados("DETALHARVALORES_FORMAPG", {{"FECHAMENTO_CAIXA_ID"}},
                                     falha(QString::fromUtf8("criação do indíce"), {}))),
        passoTrocaValores(),
    };
}
