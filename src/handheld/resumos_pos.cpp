#include "handheld/resumos_pos.h"

#include "common/calendario.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "handheld/registros_pos.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"

#include <QHash>

#include <functional>

#include <algorithm>

namespace resumos_pos_det {

const int L = LarguraResumoPOS;

QString Tracos() { return QString(L, QLatin1Char('-')); }
QString Centro(const QString& texto) { return CentralizeTexto(texto, L); }

QString DataHora(Valor segundos) {
    QString data, hora;
    SegundosToDataHoraTextos(segundos, data, hora);
    return data + QLatin1Char(' ') + hora;
}

QString Agora() { return ReturnDataAtual() + QLatin1Char(' ') + ReturnHoraAtual(); }

QString Tipo(const QString& codTrans) {
    switch (TextoToInteiro(codTrans)) {
    case 1: return QStringLiteral("DEBITO");
    case 2: return QStringLiteral("CREDITO");
    default: return QStringLiteral("OUTROS");
    }
}

QString DescricaoForma(int32_t codigoPemu) {
    RegFormaPagamento f;
    if (codigoPemu <= 0 || !ReturnFormaPagamento_ByCodigoPemu(codigoPemu, f))
        return QStringLiteral("NAO IDENTIFICADA");
    return UpperCaseSemAcentos(QString(f.leia<"DESCRICAO">()).trimmed());
}

QString NomeVendedor(int32_t codigoPemu) {
    QString nome;
    if (codigoPemu > 0) ReturnNomeFuncionario_ByCodigoPemu(codigoPemu, nome);
    return nome.trimmed();
}

struct RegistroResumo {
    QString tipo, forma;
    Valor total;
    int64_t quantidade = 0;
    QString nsuSitef, nsuHost;
    int32_t vendedor = 0;
};

QString LinhaValores(const QString& rotulo, int64_t quantidade, Valor total) {
    return AlinheTextoEsquerda(rotulo, 20) + IntToStrZeros(4, quantidade) +
           AlinheTextoDireita(ValorToTextoMilhar(2, total), 18);
}

// The records in the order of the kinds (CREDITO, DEBITO, OUTROS) and forms, each kind closed by
// its subtotal, then the grand total. `detalhe` writes a record's lines.
void Corpo(QList<RegistroResumo>& registros, QStringList& linhas,
           const std::function<void(const RegistroResumo&, QStringList&)>& detalhe) {
    std::stable_sort(registros.begin(), registros.end(), [](const RegistroResumo& a, const RegistroResumo& b) {
        if (a.tipo != b.tipo) return a.tipo < b.tipo;
        return AlinheTextoEsquerda(a.forma, 20) < AlinheTextoEsquerda(b.forma, 20);
    });
    int64_t quantidadeGeral = 0;
    Valor totalGeral;
    for (const RegistroResumo& r : registros) {
        quantidadeGeral += r.quantidade;
        totalGeral += r.total;
    }
    if (registros.isEmpty()) {
        linhas << QStringLiteral("NENHUMA VENDA REALIZADA!") << QStringLiteral(" ");
    } else {
        QString tipo;
        int64_t quantidade = 0;
        Valor total;
        for (const RegistroResumo& r : registros) {
            if (r.tipo != tipo) {
                if (!tipo.isEmpty()) linhas << LinhaValores(QStringLiteral("TOTAL"), quantidade, total) << QString(L, QLatin1Char(' '));
                tipo = r.tipo;
                quantidade = 0;
                total = Valor();
                linhas << tipo;
            }
            quantidade += r.quantidade;
            total += r.total;
            detalhe(r, linhas);
        }
        linhas << LinhaValores(QStringLiteral("TOTAL"), quantidade, total) << QStringLiteral(" ");
    }
    linhas << LinhaValores(QStringLiteral("TOTAL GERAL"), quantidadeGeral, totalGeral);
}

void Cabecalho(const OrigemResumoPOS& o, QStringList& linhas) {
    linhas << AlinheTextoEsquerda(o.nomeEmpresa, L)
           << AlinheTextoEsquerda(o.cnpjEmpresa, 22) + AlinheTextoDireita(Agora(), 20) << Tracos();
}

bool Periodo(Conexao* c, int32_t rv, PeriodoPOS& periodo, int32_t& fechadoPor) {
    Transacao t(c);
    t.SomenteLeitura = true;
    Consulta q(c, &t);
    q.definaSQL({QStringLiteral("select DATAHORA_ABERTURA, DATAHORA_FECHTO, FECHTO_VENDEDOR_CODPEMU from VERUZID_RV"),
                 QStringLiteral("where INDEXFIELD = :INDEXFIELD")});
    q.parametro("INDEXFIELD", ValorSQL(rv));
    if (!q.abra() || q.eof()) return false;
    periodo.numero = rv;
    periodo.abertura = q.campo(QStringLiteral("DATAHORA_ABERTURA")).valor();
    periodo.fechamento = q.campo(QStringLiteral("DATAHORA_FECHTO")).valor();
    fechadoPor = q.campo(QStringLiteral("FECHTO_VENDEDOR_CODPEMU")).inteiro();
    return true;
}

}  // namespace resumos_pos_det

QString OrigemResumoPOS::rotulo() const {
    using namespace resumos_pos_det;
    if (chave.isEmpty()) return QStringLiteral("(TODOS)");
    return numeroSerie + QStringLiteral(" (") + chave + QLatin1Char(')');
}

int32_t AbraRV(Conexao* servidor, const QString& numeroSerie, int32_t vendedor) {
    using namespace resumos_pos_det;
    return RVAtual(servidor, numeroSerie, vendedor, true);
}

int32_t EncerreRV(Conexao* servidor, const QString& numeroSerie, int32_t vendedor) {
    using namespace resumos_pos_det;
    const int32_t rv = RVAtual(servidor, numeroSerie, 0, false);
    if (rv < 1) return 0;
    Transacao t(servidor);
    Consulta q(servidor, &t);
    q.definaSQL({QStringLiteral("update VERUZID_RV set"), QStringLiteral("FECHTO_VENDEDOR_CODPEMU=:FECHTO_VENDEDOR_CODPEMU,"),
                 QStringLiteral("DATAHORA_FECHTO=:DATAHORA_FECHTO"), QStringLiteral("where"),
                 QStringLiteral("INDEXFIELD=:INDEXFIELD"), QStringLiteral("and"), QStringLiteral("DATAHORA_FECHTO=0")});
    q.parametro("FECHTO_VENDEDOR_CODPEMU", ValorSQL(vendedor));
    q.parametro("DATAHORA_FECHTO", ValorSQL(ReturnSegundosAgora()));
    q.parametro("INDEXFIELD", ValorSQL(rv));
    if (!q.execute() || q.linhasAfetadas() < 1 || !t.confirme()) return 0;
    return rv;
}

bool ListeRVs(Conexao* servidor, const QString& numeroSerie, QList<PeriodoPOS>& periodos) {
    using namespace resumos_pos_det;
    periodos.clear();
    if (numeroSerie.isEmpty()) return false;
    Transacao t(servidor);
    t.SomenteLeitura = true;
    Consulta q(servidor, &t);
    q.definaSQL({QStringLiteral("select first 30 INDEXFIELD, DATAHORA_ABERTURA, DATAHORA_FECHTO from VERUZID_RV"),
                 QStringLiteral("where"), QStringLiteral("POS_NUMEROSERIE=:POS_NUMEROSERIE"),
                 QStringLiteral("order by INDEXFIELD desc")});
    q.parametro("POS_NUMEROSERIE", ValorSQL(numeroSerie));
    if (!q.abra()) return false;
    for (; !q.eof(); q.proximo())
        periodos.append({q.campo(QStringLiteral("INDEXFIELD")).inteiro(), q.campo(QStringLiteral("DATAHORA_ABERTURA")).valor(),
                         q.campo(QStringLiteral("DATAHORA_FECHTO")).valor()});
    return !periodos.isEmpty();
}

bool ResumoVendasRV(Conexao* servidor, const OrigemResumoPOS& origem, int32_t rv, QStringList& linhas,
                    int32_t filtroVendedor, int32_t vendedor) {
    using namespace resumos_pos_det;
    linhas.clear();
    if (rv < 1) rv = RVAtual(servidor, origem.numeroSerie, vendedor, true);
    PeriodoPOS periodo;
    int32_t fechadoPor = 0;
    if (rv < 1 || !Periodo(servidor, rv, periodo, fechadoPor)) return false;
    QList<RegistroResumo> registros;
    {
        Transacao t(servidor);
        t.SomenteLeitura = true;
        Consulta q(servidor, &t);
        QStringList sql{QStringLiteral("select sum(VALOR) as TOTAL, count(INDEXFIELD) as QDE, SITEF_CODTRANS, FORMA_PGTO"),
                        QStringLiteral("from VERUZID_TRANSACOES"), QStringLiteral("where VERUZID_RV_ID = :RV")};
        if (filtroVendedor > 0) sql << QStringLiteral("and VENDEDOR_CODPEMU = :VENDEDOR");
        sql << QStringLiteral("group by SITEF_CODTRANS, FORMA_PGTO");
        q.definaSQL(sql);
        q.parametro("RV", ValorSQL(rv));
        if (filtroVendedor > 0) q.parametro("VENDEDOR", ValorSQL(filtroVendedor));
        if (!q.abra()) return false;
        for (; !q.eof(); q.proximo()) {
            RegistroResumo r;
            r.tipo = Tipo(q.campo(QStringLiteral("SITEF_CODTRANS")).texto());
            r.forma = DescricaoForma(q.campo(QStringLiteral("FORMA_PGTO")).inteiro());
            r.total = q.campo(QStringLiteral("TOTAL")).valor();
            r.quantidade = q.campo(QStringLiteral("QDE")).inteiro64();
            registros.append(r);
        }
    }
    Cabecalho(origem, linhas);
    if (filtroVendedor > 0) {
        const QString nome = NomeVendedor(filtroVendedor);
        linhas << Centro(QStringLiteral("RESUMO DE VENDAS DO VENDEDOR"))
               << Centro(nome.isEmpty() ? QStringLiteral("(TODOS)") : nome) << Centro(QStringLiteral("POS ") + origem.rotulo());
    } else {
        linhas << Centro(QStringLiteral("RESUMO DE VENDAS DO POS")) << Centro(origem.rotulo());
    }
    linhas << Centro(QStringLiteral("RV ") + IntToStrZeros(7, rv) + QStringLiteral(", DE ") + DataHora(periodo.abertura));
    if (periodo.fechamento <= Valor()) {
        linhas << Centro(QStringLiteral("ATE ") + Agora() + QStringLiteral(" **ABERTO**"));
    } else {
        linhas << Centro(QStringLiteral("ATE ") + DataHora(periodo.fechamento))
               << Centro(QStringLiteral("ENCERRADO POR ") + NomeVendedor(fechadoPor));
    }
    linhas << Tracos() << QStringLiteral(" ");
    Corpo(registros, linhas, [](const RegistroResumo& r, QStringList& l) { l << LinhaValores(r.forma, r.quantidade, r.total); });
    return true;
}

bool ResumoVendasDia(Conexao* servidor, const OrigemResumoPOS& origem, const QString& dia, QStringList& linhas,
                     bool sintetico) {
    using namespace resumos_pos_det;
    linhas.clear();
    // A day that is not one selects nothing.
    const bool valido = DataValida(dia);
    const Valor desde = valido ? DataHoraToSegundos(dia, QStringLiteral("00:00:00")) : Valor::deInteiro(1);
    const Valor ate = valido ? DataHoraToSegundos(dia, QStringLiteral("23:59:59")) : Valor();
    QList<RegistroResumo> registros;
    {
        Transacao t(servidor);
        t.SomenteLeitura = true;
        Consulta q(servidor, &t);
        const QString onde = QStringLiteral("where DATAHORA >= :DESDE and DATAHORA <= :ATE");
        if (sintetico)
            q.definaSQL({QStringLiteral("select sum(VALOR) as TOTAL, count(INDEXFIELD) as QDE, SITEF_CODTRANS, FORMA_PGTO"),
                         QStringLiteral("from VERUZID_TRANSACOES"), onde, QStringLiteral("group by SITEF_CODTRANS, FORMA_PGTO")});
        else
            q.definaSQL({QStringLiteral("select VALOR as TOTAL, INDEXFIELD, SITEF_CODTRANS, FORMA_PGTO, SITEF_NSU_SITEF, "
                                        "SITEF_NSU_HOST, VENDEDOR_CODPEMU"),
                         QStringLiteral("from VERUZID_TRANSACOES"), onde, QStringLiteral("order by DATAHORA asc")});
        q.parametro("DESDE", ValorSQL(desde));
        q.parametro("ATE", ValorSQL(ate));
        if (!q.abra()) return false;
        for (; !q.eof(); q.proximo()) {
            RegistroResumo r;
            r.tipo = Tipo(q.campo(QStringLiteral("SITEF_CODTRANS")).texto());
            r.forma = DescricaoForma(q.campo(QStringLiteral("FORMA_PGTO")).inteiro());
            r.total = q.campo(QStringLiteral("TOTAL")).valor();
            if (sintetico) {
                r.quantidade = q.campo(QStringLiteral("QDE")).inteiro64();
            } else {
                r.quantidade = 1;
                r.nsuSitef = q.campo(QStringLiteral("SITEF_NSU_SITEF")).texto().trimmed();
                r.nsuHost = q.campo(QStringLiteral("SITEF_NSU_HOST")).texto().trimmed();
                r.vendedor = q.campo(QStringLiteral("VENDEDOR_CODPEMU")).inteiro();
            }
            registros.append(r);
        }
    }
    Cabecalho(origem, linhas);
    linhas << Centro(sintetico ? QStringLiteral("RESUMO SINTÉTICO VENDAS DO DIA") : QStringLiteral("RESUMO ANALÍTICO VENDAS DO DIA"))
           << Centro(dia + QStringLiteral(" - ") + DiaSemanaResumoPOS(dia)) << Centro(QStringLiteral("POS ") + origem.rotulo())
           << Tracos();
    if (sintetico) {
        linhas << AlinheTextoEsquerda(QStringLiteral("MODALIDADE PGTO"), 20) + QStringLiteral(" QDE") +
                      AlinheTextoDireita(QStringLiteral("VALOR R$"), 18);
    } else {
        linhas << AlinheTextoEsquerda(QStringLiteral("MODALIDADE PGTO"), 20) + QStringLiteral("FUNC") +
                      AlinheTextoDireita(QStringLiteral("VALOR R$"), 18)
               << AlinheTextoEsquerda(QStringLiteral("  NSU SITEF"), 20) + AlinheTextoEsquerda(QStringLiteral("NSU HOST"), 22);
    }
    linhas << Tracos();
    // The seller's identification code, looked up once per seller.
    QHash<int32_t, int32_t> codigos;
    const auto codigoFuncionario = [&](int32_t codigoPemu) {
        if (const auto it = codigos.constFind(codigoPemu); it != codigos.cend()) return *it;
        const int32_t codigo = codigoPemu > 0 ? ReturnCodigoFuncionario_ByCodigoPemu(codigoPemu) : 0;
        if (codigo > 0) codigos.insert(codigoPemu, codigo);
        return codigo > 0 ? codigo : 0;
    };
    Corpo(registros, linhas, [&](const RegistroResumo& r, QStringList& l) {
        if (sintetico) {
            l << LinhaValores(r.forma, r.quantidade, r.total);
            return;
        }
        l << AlinheTextoEsquerda(r.forma, 20) + IntToStrZeros(4, codigoFuncionario(r.vendedor)) +
                 AlinheTextoDireita(ValorToTextoMilhar(2, r.total), 18);
        if (r.tipo != QLatin1String("OUTROS"))
            l << AlinheTextoEsquerda(QStringLiteral("  ") + r.nsuSitef, 20) + AlinheTextoEsquerda(r.nsuHost, 22);
    });
    return true;
}

QStringList DiasResumoPOS(const QString& hoje) {
    using namespace resumos_pos_det;
    QStringList dias{hoje};
    for (int i = 1; i < 7; ++i) dias << SubtraiaDiasData(hoje, i);
    return dias;
}

QString DiaSemanaResumoPOS(const QString& dia) { return UpperCaseSemAcentos(ReturnDiaSemanaAbreviado(dia)); }
