#include "handheld/registros_pos.h"

#include "handheld/preset_pos.h"

#include "common/calendario.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"

#include <QDateTime>
#include <QList>
#include <QPair>

const QStringList& CamposRespostaSitef() {
    static const QStringList campos{
        QStringLiteral("SITEF_TIPO_TRN"),       QStringLiteral("SITEF_EMPRESA"),
        QStringLiteral("SITEF_TERMINAL"),       QStringLiteral("SITEF_CODRESP"),
        QStringLiteral("SITEF_CODTRANS"),       QStringLiteral("SITEF_NSU_SITEF"),
        QStringLiteral("SITEF_NSU_HOST"),       QStringLiteral("SITEF_VALOR"),
        QStringLiteral("SITEF_REDE_AUT"),       QStringLiteral("SITEF_BANDEIRA"),
        QStringLiteral("SITEF_NUM_PARC"),       QStringLiteral("SITEF_TIPO_PARC"),
        QStringLiteral("SITEF_COD_AUTORIZACAO"), QStringLiteral("SITEF_COMP_1VIA"),
        QStringLiteral("SITEF_COMP_2VIA"),      QStringLiteral("SITEF_PAN_CARTAO_MASCARADO"),
        QStringLiteral("SITEF_VENCIMENTO_CARTAO"), QStringLiteral("SITEF_NOME_PORTADOR")};
    return campos;
}

QString NormalizeBandeira(const QString& bandeira, const QString& tipoCartao) {
    const bool debito = tipoCartao == QLatin1String("DEB");
    if (!debito && tipoCartao != QLatin1String("CRE")) return bandeira;
    const QString b = UpperCaseAcentuado(bandeira).trimmed();
    const int32_t numero = TextoToInteiro(b);
    const auto tem = [&](const char* nome) { return b.contains(QLatin1String(nome)); };
    const auto codigo = [&](const char* deb, const char* cre) {
        const char* c = debito ? deb : cre;
        return c == nullptr ? bandeira : QString::fromLatin1(c);
    };
    if (tem("AMEX")) return codigo(nullptr, "4");
    if (tem("AURA")) return codigo(nullptr, "13");
    if (tem("DINERS")) return codigo(nullptr, "3");
    if (tem("ELO")) return codigo("20032", "31");
    if (tem("HIPERCARD")) return codigo("20037", "12");
    if (tem("JCB")) return codigo(nullptr, "11");
    if (numero == 2 || tem("MAESTRO") || tem("MASTER")) return codigo("20001", "2");
    if (numero == 1 || tem("VISA")) return codigo("20002", "1");
    return bandeira;
}

bool LocalizeFormaPagamentoCartao(const QString& tipoCartao, const QString& rede, const QString& bandeira,
                                  FormaCartaoPOS& forma) {
    forma = FormaCartaoPOS();
    QList<QPair<QString, FormaCartaoPOS>> chaves;
    const auto cinco = [](Valor v) { return ValorToTextoLargura(5, v); };
    const FimVarredura fim = VarraArquivo<LayoutFormaPagamento>(
        ArquivoDados(QLatin1String(ArquivoFormasPagamento)), [&](const RegFormaPagamento& f, int64_t) {
            const int tipo = f.leia<"TIPO">();
            const Valor marca = f.leia<"CODIGOBANDEIRACARTAO">();
            if (f.leia<"DELETED">() || (tipo != 4 && tipo != 5 && tipo != 6 && tipo != 8) || marca <= Valor()) return false;
            const FormaCartaoPOS achada{f.leia<"DESCRICAO">(), f.chave(), f.leia<"CODIGOPEMU">()};
            const QString redeMarca = cinco(f.leia<"CODIGOREDECARTAO">()) + cinco(marca);
            if (f.leia<"OPERACAO">() != 0) chaves.append({QString::number(f.leia<"OPERACAO">()) + redeMarca, achada});
            chaves.append({redeMarca, achada});
            chaves.append({cinco(marca), achada});
            return false;
        });
    if (fim == FimVarredura::SemArquivo || chaves.isEmpty()) return false;
    const QString redeMarca = IntToStrZeros(5, TextoToInteiro(rede)) + IntToStrZeros(5, TextoToInteiro(bandeira));
    const QString operacao = tipoCartao.toUpper() == QLatin1String("CRE") ? QStringLiteral("1") : QStringLiteral("2");
    for (const QString& procurada : {operacao + redeMarca, redeMarca, IntToStrZeros(5, TextoToInteiro(bandeira))})
        for (const auto& [chave, achada] : chaves)
            if (chave == procurada) {
                forma = achada;
                return true;
            }
    return false;
}

namespace {

int32_t ProximoGerador(Conexao* c, Transacao& t, const char* gerador) {
    Consulta q(c, &t);
    q.definaSQL(QStringLiteral("select gen_id(%1, 1) as ID from RDB$DATABASE").arg(QLatin1String(gerador)));
    if (!q.abra() || q.eof()) return 0;
    return q.campo(QStringLiteral("ID")).inteiro();
}

int32_t PeriodoAberto(Conexao* c, const QString& numeroSerie) {
    Transacao t(c);
    t.SomenteLeitura = true;
    Consulta q(c, &t);
    q.definaSQL({QStringLiteral("select INDEXFIELD from VERUZID_RV"), QStringLiteral("where"),
                 QStringLiteral("DATAHORA_FECHTO = 0"), QStringLiteral("and POS_NUMEROSERIE=:POS_NUMEROSERIE")});
    q.parametro("POS_NUMEROSERIE", ValorSQL(numeroSerie));
    if (!q.abra() || q.eof()) return 0;
    return q.campo(QStringLiteral("INDEXFIELD")).inteiro();
}

}  // namespace

int32_t RVAtual(Conexao* c, const QString& numeroSerie, int32_t vendedor, bool abra) {
    if (numeroSerie.isEmpty()) return 0;
    const int32_t aberto = PeriodoAberto(c, numeroSerie);
    if (aberto > 0 || !abra || vendedor <= 0) return aberto;
    Transacao t(c);
    const int32_t chave = ProximoGerador(c, t, "VERUZID_RV_G1");
    if (chave < 1) return 0;
    Consulta q(c, &t);
    q.definaSQL({QStringLiteral("insert into VERUZID_RV"),
                 QStringLiteral("(INDEXFIELD, POS_NUMEROSERIE, ABERTO_VENDEDOR_CODPEMU, DATAHORA_ABERTURA, "
                                "FECHTO_VENDEDOR_CODPEMU, DATAHORA_FECHTO)"),
                 QStringLiteral("values"),
                 QStringLiteral("(:INDEXFIELD, :POS_NUMEROSERIE, :ABERTO_VENDEDOR_CODPEMU, :DATAHORA_ABERTURA, "
                                ":FECHTO_VENDEDOR_CODPEMU, :DATAHORA_FECHTO)")});
    q.parametro("INDEXFIELD", ValorSQL(chave));
    q.parametro("POS_NUMEROSERIE", ValorSQL(numeroSerie));
    q.parametro("ABERTO_VENDEDOR_CODPEMU", ValorSQL(vendedor));
    q.parametro("DATAHORA_ABERTURA", ValorSQL(ReturnSegundosAgora()));
    q.parametro("FECHTO_VENDEDOR_CODPEMU", ValorSQL(0));
    q.parametro("DATAHORA_FECHTO", ValorSQL(0));
    if (!q.execute() || !t.confirme()) return 0;
    return chave;
}

bool LeiaStatusAbastecimento(Conexao* automacao, int32_t abastecimento, QString& status) {
    Transacao t(automacao);
    t.SomenteLeitura = true;
    Consulta q(automacao, &t);
    q.definaSQL({QStringLiteral("select STATUS from ABASTECIMENTOS"), QStringLiteral("where INDEXFIELD = :INDEXFIELD")});
    q.parametro("INDEXFIELD", ValorSQL(abastecimento));
    if (!q.abra()) return false;
    // A fueling that is not there reads as status 0, as an empty answer does.
    const int64_t numero = q.eof() ? 0 : q.campo(QStringLiteral("STATUS")).inteiro64();
    status = ValorToTextoLargura(14, Valor::deInteiro(numero));
    status[0] = QLatin1Char('9');
    return true;
}

namespace {

const char* const ColunasSitefTransacao =
    "SITEF_TIPO_TRN, SITEF_EMPRESA, SITEF_TERMINAL, SITEF_CODRESP, SITEF_CODTRANS, SITEF_NSU_SITEF, SITEF_NSU_HOST, "
    "SITEF_REDE_AUT, SITEF_BANDEIRA, SITEF_NUM_PARC, SITEF_TIPO_PARC, SITEF_COD_AUTORIZACAO, SITEF_COMP_1VIA, "
    "SITEF_COMP_2VIA, SITEF_PAN_CARTAO_MASCARADO, SITEF_VENCIMENTO_CARTAO, SITEF_NOME_PORTADOR";

QString ComDoisPontos(const QString& colunas) {
    QStringList nomes = colunas.split(QLatin1Char(','));
    for (QString& n : nomes) n = QLatin1Char(':') + n.trimmed();
    return nomes.join(QStringLiteral(", "));
}

void ParametrosSitef(Consulta& q, const QHash<QString, QString>& sitef, bool cruza) {
    for (const QString& c : QString::fromLatin1(ColunasSitefTransacao).split(QLatin1Char(','))) {
        const QString nome = c.trimmed();
        QString fonte = nome;
        if (cruza && nome == QLatin1String("SITEF_NSU_HOST")) fonte = QStringLiteral("SITEF_COD_AUTORIZACAO");
        if (cruza && nome == QLatin1String("SITEF_COD_AUTORIZACAO")) fonte = QStringLiteral("SITEF_NSU_HOST");
        // The automation keeps the transaction code as a number.
        if (nome == QLatin1String("SITEF_CODTRANS") && q.sql().join(QString()).contains(QLatin1String("ABASTECIMENTOS_PGTO")))
            q.parametro(nome, ValorSQL(TextoToInteiro(sitef.value(fonte))));
        else
            q.parametro(nome, ValorSQL(sitef.value(fonte)));
    }
}

// The server's rows: the transaction, the seller's last fueling, and the card answer removed from
// the session so that the same answer never pays twice. A pending payment completed later finds
// its own row when it was written before (RespostaJaRegistrada) and clears the session only while
// it still holds that same answer.
ResultadoRegistroPOS::Falha LinhasServidor(Conexao* c, Transacao& t, const PagamentoPOS& p, QString& erro,
                                           bool pendente = false, int32_t* chaveTransacao = nullptr) {
    if (pendente) {
        Consulta q(c, &t);
        q.definaSQL({QStringLiteral("select count(*) as QTD from VERUZID_TRANSACOES"),
                     QStringLiteral("where TIPO_TRANSACAO = :TIPO and COD_TRANSACAO = :COD and POS_IP = :POS_IP"),
                     QStringLiteral("and DATAHORA = :DATAHORA and VALOR = :VALOR and FORMA_PGTO = :FORMA_PGTO")});
        q.parametro("TIPO", ValorSQL(p.tipo));
        q.parametro("COD", ValorSQL(p.codTransacao));
        q.parametro("POS_IP", ValorSQL(p.terminal));
        q.parametro("DATAHORA", ValorSQL(p.dataHora));
        q.parametro("VALOR", ValorSQL(p.valor));
        q.parametro("FORMA_PGTO", ValorSQL(p.formaPgto));
        if (!q.abra()) {
            erro = q.erro().texto();
            return ResultadoRegistroPOS::Transacao;
        }
        if (q.campo(QStringLiteral("QTD")).inteiro() > 0) return ResultadoRegistroPOS::RespostaJaRegistrada;
    }
    if (p.respostaCartao) {
        Consulta q(c, &t);
        q.definaSQL({QStringLiteral("select count(*) as QTD from VERUZID_TRANSACOES"),
                     QStringLiteral("where SITEF_NSU_SITEF = :NSU and SITEF_EMPRESA = :EMPRESA"),
                     QStringLiteral("and SITEF_TERMINAL = :TERMINAL and DATAHORA >= :DESDE")});
        q.parametro("NSU", ValorSQL(p.sitef.value(QStringLiteral("SITEF_NSU_SITEF"))));
        q.parametro("EMPRESA", ValorSQL(p.sitef.value(QStringLiteral("SITEF_EMPRESA"))));
        q.parametro("TERMINAL", ValorSQL(p.sitef.value(QStringLiteral("SITEF_TERMINAL"))));
        q.parametro("DESDE", ValorSQL(p.dataHora - Valor::deInteiro(86400)));
        if (!q.abra()) {
            erro = q.erro().texto();
            return ResultadoRegistroPOS::Transacao;
        }
        if (q.campo(QStringLiteral("QTD")).inteiro() > 0) return ResultadoRegistroPOS::RespostaJaRegistrada;
    }
    const int32_t chave = ProximoGerador(c, t, "VERUZID_TRANSACOES_G1");
    Consulta q(c, &t);
    const QString colunas = QStringLiteral(
        "INDEXFIELD, POS_IP, POS_NUMEROSERIE, DATAHORA, TIPO_TRANSACAO, COD_TRANSACAO, VENDEDOR_CODPEMU, FORMA_PGTO, "
        "VALOR, ") + QLatin1String(ColunasSitefTransacao) + QStringLiteral(", VERUZID_RV_ID");
    q.definaSQL({QStringLiteral("insert into VERUZID_TRANSACOES(") + colunas + QStringLiteral(")values(") +
                 ComDoisPontos(colunas) + QStringLiteral(")")});
    q.parametro("INDEXFIELD", ValorSQL(chave));
    q.parametro("POS_IP", ValorSQL(p.terminal));
    q.parametro("POS_NUMEROSERIE", ValorSQL(p.numeroSerie));
    q.parametro("DATAHORA", ValorSQL(p.dataHora));
    q.parametro("TIPO_TRANSACAO", ValorSQL(p.tipo));
    q.parametro("COD_TRANSACAO", ValorSQL(p.codTransacao));
    q.parametro("VENDEDOR_CODPEMU", ValorSQL(p.vendedor));
    q.parametro("FORMA_PGTO", ValorSQL(p.formaPgto));
    q.parametro("VALOR", ValorSQL(p.valor));
    q.parametro("VERUZID_RV_ID", ValorSQL(p.rv));
    ParametrosSitef(q, p.sitef, false);
    if (chave < 1 || !q.execute()) {
        erro = q.erro().texto();
        return ResultadoRegistroPOS::Transacao;
    }
    if (chaveTransacao) *chaveTransacao = chave;
    if (p.tipo == PagamentoPOS::Abastecimento) {
        Consulta u(c, &t);
        u.definaSQL({QStringLiteral("update or insert into VERUZID_ULTAB_VEND"),
                     QStringLiteral("(VENDEDOR_CODPEMU, COD_ABASTECIMENTO) values"),
                     QStringLiteral("(:VENDEDOR_CODPEMU, :COD_ABASTECIMENTO)"), QStringLiteral("matching (VENDEDOR_CODPEMU)")});
        u.parametro("VENDEDOR_CODPEMU", ValorSQL(p.vendedor));
        u.parametro("COD_ABASTECIMENTO", ValorSQL(p.codTransacao));
        if (!u.execute()) {
            erro = u.erro().texto();
            return ResultadoRegistroPOS::UltimoVendedor;
        }
    }
    Consulta s(c, &t);
    QStringList sql{QStringLiteral("delete from VERUZID_FIELDS where INDEXFIELD = :INDEXFIELD and CAMPO like 'SITEF\\_%' escape '\\'")};
    if (pendente)
        sql << QStringLiteral("and exists (select 1 from VERUZID_FIELDS f where f.INDEXFIELD = :TERMINAL")
            << QStringLiteral("and f.CAMPO = 'SITEF_NSU_SITEF' and f.VALOR = :NSU)");
    s.definaSQL(sql);
    s.parametro("INDEXFIELD", ValorSQL(p.terminal));
    if (pendente) {
        s.parametro("TERMINAL", ValorSQL(p.terminal));
        s.parametro("NSU", ValorSQL(p.sitef.value(QStringLiteral("SITEF_NSU_SITEF"))));
    }
    if (!s.execute()) {
        erro = s.erro().texto();
        return ResultadoRegistroPOS::Transacao;
    }
    return ResultadoRegistroPOS::Nenhuma;
}

const char* const ColunasPendente =
    "INDEXFIELD, SEQ, POS_IP, POS_NUMEROSERIE, VERUZID_RV_ID, DATAHORA, VENDEDOR_CODPEMU, FORMA_PGTO, VALOR, "
    "RESPOSTA_CARTAO";

// What the server must still record of a fueling's payment, committed with the payment itself and
// removed once the server rows are committed: a failed server commit leaves it for the cycle.
bool GravePendente(Conexao* c, Transacao& t, const PagamentoPOS& p, int32_t seq, QString& erro) {
    Consulta q(c, &t);
    const QString colunas = QLatin1String(ColunasPendente) + QStringLiteral(", ") + QLatin1String(ColunasSitefTransacao);
    q.definaSQL({QStringLiteral("insert into VERUZID_TRANSACOES_PEND (") + colunas + QStringLiteral(") values (") +
                 ComDoisPontos(colunas) + QStringLiteral(")")});
    q.parametro("INDEXFIELD", ValorSQL(p.codTransacao));
    q.parametro("SEQ", ValorSQL(seq));
    q.parametro("POS_IP", ValorSQL(p.terminal));
    q.parametro("POS_NUMEROSERIE", ValorSQL(p.numeroSerie));
    q.parametro("VERUZID_RV_ID", ValorSQL(p.rv));
    q.parametro("DATAHORA", ValorSQL(p.dataHora));
    q.parametro("VENDEDOR_CODPEMU", ValorSQL(p.vendedor));
    q.parametro("FORMA_PGTO", ValorSQL(p.formaPgto));
    q.parametro("VALOR", ValorSQL(p.valor));
    q.parametro("RESPOSTA_CARTAO", ValorSQL(p.respostaCartao ? 1 : 0));
    ParametrosSitef(q, p.sitef, false);
    if (q.execute()) return true;
    erro = q.erro().texto();
    return false;
}

bool ApaguePendente(Conexao* c, int32_t abastecimento, int32_t seq) {
    Transacao t(c);
    Consulta q(c, &t);
    q.definaSQL(QStringLiteral("delete from VERUZID_TRANSACOES_PEND where INDEXFIELD = :INDEXFIELD and SEQ = :SEQ"));
    q.parametro("INDEXFIELD", ValorSQL(abastecimento));
    q.parametro("SEQ", ValorSQL(seq));
    return q.execute() && t.confirme();
}

// The change marker: the tills read the fuelings again.
bool GraveMarcaAlteracao(Conexao* c, Transacao& t, QString& erro) {
    Consulta m(c, &t);
    const QDateTime agora = QDateTime::currentDateTime();
    m.definaSQL({QStringLiteral("update or insert into ATIVIDADE (TIPO, ULT_ALTERACAO, DATA, HORA)"),
                 QStringLiteral("values (0, :CODIGO, :DATA, :HORA)"), QStringLiteral("matching (TIPO)")});
    m.parametro("CODIGO", ValorSQL(int64_t(agora.toMSecsSinceEpoch() % 10000000000LL)));
    m.parametro("DATA", ValorSQL(ReturnDiaSerialHoje()));
    m.parametro("HORA", ValorSQL(agora.time().msecsSinceStartOfDay() / 1000));
    if (m.execute()) return true;
    erro = m.erro().texto();
    return false;
}

// The automation's rows: the payment, what the server must record of it, and the fueling's paid state.
ResultadoRegistroPOS::Falha LinhasAutomacao(Conexao* c, Transacao& t, const PagamentoPOS& p, ResultadoRegistroPOS& r,
                                            int32_t& seq) {
    if (p.respostaCartao) {
        // An answer whose server rows are still pending is recorded already.
        Consulta q(c, &t);
        q.definaSQL({QStringLiteral("select count(*) as QTD from VERUZID_TRANSACOES_PEND"),
                     QStringLiteral("where SITEF_NSU_SITEF = :NSU and SITEF_EMPRESA = :EMPRESA and SITEF_TERMINAL = :TERMINAL")});
        q.parametro("NSU", ValorSQL(p.sitef.value(QStringLiteral("SITEF_NSU_SITEF"))));
        q.parametro("EMPRESA", ValorSQL(p.sitef.value(QStringLiteral("SITEF_EMPRESA"))));
        q.parametro("TERMINAL", ValorSQL(p.sitef.value(QStringLiteral("SITEF_TERMINAL"))));
        if (!q.abra()) {
            r.erro = q.erro().texto();
            return ResultadoRegistroPOS::LinhaPagamento;
        }
        if (q.campo(QStringLiteral("QTD")).inteiro() > 0) return ResultadoRegistroPOS::RespostaJaRegistrada;
    }
    seq = 1;
    {
        Consulta q(c, &t);
        q.definaSQL(QStringLiteral("select max(SEQ) as ULTSEQ from ABASTECIMENTOS_PGTO where INDEXFIELD = :INDEXFIELD"));
        q.parametro("INDEXFIELD", ValorSQL(p.codTransacao));
        if (q.abra() && !q.eof()) seq = q.campo(QStringLiteral("ULTSEQ")).inteiro() + 1;
    }
    Consulta q(c, &t);
    const QString colunas = QStringLiteral("INDEXFIELD, SEQ, FORMA_PGTO, VALOR, POS_ID, ") +
                            QLatin1String(ColunasSitefTransacao) + QStringLiteral(", VERUZID_CODPEMUVEND");
    q.definaSQL({QStringLiteral("insert into ABASTECIMENTOS_PGTO (") + colunas + QStringLiteral(") values (") +
                 ComDoisPontos(colunas) + QStringLiteral(")")});
    q.parametro("INDEXFIELD", ValorSQL(p.codTransacao));
    q.parametro("SEQ", ValorSQL(seq));
    q.parametro("FORMA_PGTO", ValorSQL(p.formaPgto));
    q.parametro("VALOR", ValorSQL(p.valorLinha));
    q.parametro("POS_ID", ValorSQL(p.terminal));
    q.parametro("VERUZID_CODPEMUVEND", ValorSQL(p.vendedor));
    ParametrosSitef(q, p.sitef, p.cruzaNsuAutorizacao);
    if (!q.execute()) {
        r.erro = q.erro().texto();
        return ResultadoRegistroPOS::LinhaPagamento;
    }
    if (!GravePendente(c, t, p, seq, r.erro)) return ResultadoRegistroPOS::LinhaPagamento;
    {
        Consulta s(c, &t);
        s.definaSQL(QStringLiteral("select sum(VALOR) as TOTAL from ABASTECIMENTOS_PGTO where INDEXFIELD = :INDEXFIELD"));
        s.parametro("INDEXFIELD", ValorSQL(p.codTransacao));
        if (s.abra() && !s.eof()) r.totalPago = s.campo(QStringLiteral("TOTAL")).valor();
    }
    r.saldo = p.valorDevido - r.totalPago;
    r.status[1] = QLatin1Char('1');
    r.status[2] = r.saldo > Valor() ? QLatin1Char('2') : QLatin1Char('1');
    Consulta u(c, &t);
    QStringList sql{QStringLiteral("update ABASTECIMENTOS set")};
    if (!p.consumidor.isEmpty()) sql << QStringLiteral("CONSUMIDOR_ID = :CONSUMIDOR_ID, ");
    sql << QStringLiteral("PLACA = :PLACA, ") << QStringLiteral("KM = :KM, ") << QStringLiteral("REQUISICAO_ID = :REQUISICAO_ID, ")
        << QStringLiteral("FIDELIDADE_PTS = :FIDELIDADE_PTS, ") << QStringLiteral("TABELA_PRECO = :TABELA_PRECO, ")
        << QStringLiteral("STATUS = :STATUS, ") << QStringLiteral("VALOR_PAGO = :VALOR_PAGO ")
        << QStringLiteral("where INDEXFIELD = :INDEXFIELD");
    u.definaSQL(sql);
    if (!p.consumidor.isEmpty()) u.parametro("CONSUMIDOR_ID", ValorSQL(p.consumidor));
    u.parametro("PLACA", ValorSQL(p.placa));
    u.parametro("KM", ValorSQL(p.km));
    u.parametro("REQUISICAO_ID", ValorSQL(p.requisicao));
    u.parametro("FIDELIDADE_PTS", ValorSQL(0));
    u.parametro("TABELA_PRECO", ValorSQL(TextoToInteiro(p.tabelaPreco)));
    u.parametro("STATUS", ValorSQL(r.status));
    u.parametro("VALOR_PAGO", ValorSQL(r.totalPago));
    u.parametro("INDEXFIELD", ValorSQL(p.codTransacao));
    if (!u.execute()) {
        r.erro = u.erro().texto();
        return ResultadoRegistroPOS::Atualizacao;
    }
    if (!GraveMarcaAlteracao(c, t, r.erro)) return ResultadoRegistroPOS::Atualizacao;
    return ResultadoRegistroPOS::Nenhuma;
}

// The preset and its payment row, keyed by the preset.
ResultadoRegistroPOS::Falha LinhasPreset(Conexao* c, Transacao& t, const PagamentoPOS& p, int32_t transacao,
                                         ResultadoRegistroPOS& r) {
    NovoPresetPOS n;
    n.transacao = transacao;
    n.rv = p.rv;
    n.vendedor = p.vendedor;
    n.valor = p.valor;
    n.bicoLMC = p.presetBicoLMC;
    n.bicoHexa = p.presetBicoHexa;
    if (!DataHoraAutomacao(c, t, n.dataHora)) n.dataHora = p.dataHora;
    r.preset = RegistrePreset(c, t, n, r.erro);
    if (r.preset < 1) return ResultadoRegistroPOS::LinhaPagamento;
    Consulta q(c, &t);
    const QString colunas = QStringLiteral("INDEXFIELD, SEQ, FORMA_PGTO, VALOR, POS_ID, ") +
                            QLatin1String(ColunasSitefTransacao) + QStringLiteral(", VERUZID_CODPEMUVEND");
    q.definaSQL({QStringLiteral("insert into ABASTECIMENTOS_PGTO (") + colunas + QStringLiteral(") values (") +
                 ComDoisPontos(colunas) + QStringLiteral(")")});
    q.parametro("INDEXFIELD", ValorSQL(r.preset));
    q.parametro("SEQ", ValorSQL(1));
    q.parametro("FORMA_PGTO", ValorSQL(p.formaPgto));
    q.parametro("VALOR", ValorSQL(p.valor));
    q.parametro("POS_ID", ValorSQL(p.terminal));
    q.parametro("VERUZID_CODPEMUVEND", ValorSQL(p.vendedor));
    ParametrosSitef(q, p.sitef, p.cruzaNsuAutorizacao);
    if (!q.execute()) {
        r.erro = q.erro().texto();
        return ResultadoRegistroPOS::LinhaPagamento;
    }
    if (!GraveMarcaAlteracao(c, t, r.erro)) return ResultadoRegistroPOS::LinhaPagamento;
    return ResultadoRegistroPOS::Nenhuma;
}

}  // namespace

ResultadoRegistroPOS RegistrePagamentoPOS(Conexao* servidor, Conexao* automacao, const PagamentoPOS& p) {
    ResultadoRegistroPOS r;
    if (p.tipo == PagamentoPOS::Abastecimento && !LeiaStatusAbastecimento(automacao, p.codTransacao, r.status)) {
        r.falha = ResultadoRegistroPOS::Status;
        return r;
    }
    Transacao ts(servidor);
    int32_t transacao = 0;
    r.falha = LinhasServidor(servidor, ts, p, r.erro, false, &transacao);
    if (r.falha != ResultadoRegistroPOS::Nenhuma) {
        ts.desfaca();
        return r;
    }
    int32_t seq = 0;
    if (p.tipo == PagamentoPOS::Abastecimento || p.tipo == PagamentoPOS::Preset) {
        Transacao ta(automacao);
        r.falha = p.tipo == PagamentoPOS::Preset ? LinhasPreset(automacao, ta, p, transacao, r)
                                                 : LinhasAutomacao(automacao, ta, p, r, seq);
        if (r.falha == ResultadoRegistroPOS::Nenhuma && !ta.confirme()) {
            r.falha = ResultadoRegistroPOS::Atualizacao;
            r.erro = ta.erro().texto();
        }
        if (r.falha != ResultadoRegistroPOS::Nenhuma) {
            ta.desfaca();
            ts.desfaca();
            return r;
        }
    }
    if (!ts.confirme()) {
        r.erro = ts.erro().texto();
        ts.desfaca();
        // The fueling is paid and its pending row keeps what the server's cycle will record.
        if (p.tipo == PagamentoPOS::Abastecimento) {
            r.pendente = true;
            return r;
        }
        r.falha = ResultadoRegistroPOS::Transacao;
        return r;
    }
    // When this fails the cycle finds the server rows written and only removes the pending row.
    if (p.tipo == PagamentoPOS::Abastecimento) ApaguePendente(automacao, p.codTransacao, seq);
    return r;
}

ResultadoRegistroPOS::Falha RegistreLinhasServidorPOS(Conexao* servidor, Transacao& t, const PagamentoPOS& p,
                                                      QString& erro, int32_t* chave) {
    return LinhasServidor(servidor, t, p, erro, false, chave);
}

int CompletePagamentosPendentesPOS(Conexao* servidor, Conexao* automacao, QString* erro) {
    struct Pendente {
        PagamentoPOS pagamento;
        int32_t seq = 0;
    };
    QList<Pendente> pendentes;
    {
        Transacao t(automacao);
        t.SomenteLeitura = true;
        Consulta q(automacao, &t);
        q.definaSQL(QStringLiteral("select %1, %2 from VERUZID_TRANSACOES_PEND order by INDEXFIELD, SEQ")
                        .arg(QLatin1String(ColunasPendente), QLatin1String(ColunasSitefTransacao)));
        if (!q.abra()) {
            if (erro) *erro = q.erro().texto();
            return -1;
        }
        for (; !q.eof(); q.proximo()) {
            Pendente pd;
            PagamentoPOS& p = pd.pagamento;
            pd.seq = q.campo(QStringLiteral("SEQ")).inteiro();
            p.tipo = PagamentoPOS::Abastecimento;
            p.codTransacao = q.campo(QStringLiteral("INDEXFIELD")).inteiro();
            p.terminal = q.campo(QStringLiteral("POS_IP")).texto();
            p.numeroSerie = q.campo(QStringLiteral("POS_NUMEROSERIE")).texto();
            p.rv = q.campo(QStringLiteral("VERUZID_RV_ID")).inteiro();
            p.dataHora = q.campo(QStringLiteral("DATAHORA")).valor();
            p.vendedor = q.campo(QStringLiteral("VENDEDOR_CODPEMU")).inteiro();
            p.formaPgto = q.campo(QStringLiteral("FORMA_PGTO")).inteiro();
            p.valor = q.campo(QStringLiteral("VALOR")).valor();
            p.respostaCartao = q.campo(QStringLiteral("RESPOSTA_CARTAO")).inteiro() != 0;
            for (const QString& c : QString::fromLatin1(ColunasSitefTransacao).split(QLatin1Char(',')))
                p.sitef.insert(c.trimmed(), q.campo(c.trimmed()).texto());
            pendentes.append(pd);
        }
    }
    int completos = 0;
    for (const Pendente& pd : pendentes) {
        Transacao ts(servidor);
        QString motivo;
        const ResultadoRegistroPOS::Falha f = LinhasServidor(servidor, ts, pd.pagamento, motivo, true);
        if (f == ResultadoRegistroPOS::Nenhuma && !ts.confirme()) {
            motivo = ts.erro().texto();
            ts.desfaca();
            if (erro) *erro = motivo;
            continue;
        }
        // Written now, or before (this payment's row, or its card answer already recorded).
        if (f != ResultadoRegistroPOS::Nenhuma && f != ResultadoRegistroPOS::RespostaJaRegistrada) {
            ts.desfaca();
            if (erro) *erro = motivo;
            continue;
        }
        ts.desfaca();
        if (ApaguePendente(automacao, pd.pagamento.codTransacao, pd.seq)) ++completos;
    }
    return completos;
}
