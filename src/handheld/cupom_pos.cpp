#include "handheld/cupom_pos.h"

#include "common/texto.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QList>

BuscaCupomPOS LocalizeCupomPOS(Conexao* c, int32_t numero, int32_t serie, int32_t desde, CupomPOS& cupom) {
    cupom = CupomPOS();
    Transacao t(c);
    t.SomenteLeitura = true;
    Consulta q(c, &t);
    QStringList sql{QStringLiteral("select TOTAL, DATA, HORA, CLIENTE_NOME, INDEXFIELD, CPFCNPJ, PLACA, ODOMETRO, OPERADOR_CODPEMU"),
                    QStringLiteral("from CUPOM_MAIN"),
                    QStringLiteral("where CANCELADO <> 'T' and DATA >= :DESDE and NUMERO_COO = :NUMERO")};
    if (serie > 0) sql << QStringLiteral("and IDCOPIA = :SERIE");
    q.definaSQL(sql);
    q.parametro("DESDE", ValorSQL(desde));
    q.parametro("NUMERO", ValorSQL(numero));
    if (serie > 0) q.parametro("SERIE", ValorSQL(serie));
    if (!q.abra()) return BuscaCupomPOS::Erro;
    if (q.eof()) return BuscaCupomPOS::NaoAchado;
    cupom.indexfield = q.campo(QStringLiteral("INDEXFIELD")).inteiro();
    cupom.total = q.campo(QStringLiteral("TOTAL")).valor();
    cupom.data = q.campo(QStringLiteral("DATA")).inteiro();
    cupom.hora = q.campo(QStringLiteral("HORA")).inteiro();
    cupom.cliente = q.campo(QStringLiteral("CLIENTE_NOME")).texto();
    cupom.cpfcnpj = q.campo(QStringLiteral("CPFCNPJ")).texto();
    cupom.placa = q.campo(QStringLiteral("PLACA")).texto();
    return BuscaCupomPOS::Achado;
}

bool PagamentosCupomPOS::aceitaParcial() const { return vagas < LinhasLancamentoCaixa; }
bool PagamentosCupomPOS::aceitaTotal() const { return aceitaParcial() || (vagas == LinhasLancamentoCaixa && primeiraSozinha); }

LeituraPagamentosPOS LeiaPagamentosCupomPOS(Conexao* c, int32_t cupom, const FormasCupomPOS& formas,
                                            PagamentosCupomPOS& pg) {
    pg = PagamentosCupomPOS();
    Transacao t(c);
    t.SomenteLeitura = true;
    Consulta q(c, &t);
    q.definaSQL(QStringLiteral("select FORMAPG_CODPEMU, FORMAPG_COD, DATA_DEPOSITO, VALOR from CUPOM_PGTO "
                                "where INDEXFIELD_CUPOM_MAIN = :K order by SEQ asc"));
    q.parametro("K", ValorSQL(cupom));
    if (!q.abra()) return LeituraPagamentosPOS::Erro;
    QString tipo;
    QList<QPair<int32_t, int32_t>> vagas;
    QPair<int32_t, int32_t> vagaPrimeira{-1, -1};
    int linhasNaVagaPrimeira = 0;
    QList<QPair<int32_t, int32_t>> linhasVagas;
    for (; !q.eof(); q.proximo()) {
        ++pg.linhas;
        const int32_t forma = q.campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro();
        const Valor valor = q.campo(QStringLiteral("VALOR")).valor();
        const QPair<int32_t, int32_t> vaga{q.campo(QStringLiteral("FORMAPG_COD")).inteiro(),
                                           q.campo(QStringLiteral("DATA_DEPOSITO")).inteiro()};
        if (!vagas.contains(vaga)) vagas << vaga;
        linhasVagas << vaga;
        // Only the first placeholder line is paid now; later ones count neither way.
        const bool debito = forma == formas.debito, credito = !debito && forma == formas.credito;
        if (debito || credito) {
            if (tipo.isEmpty()) {
                tipo = debito ? QStringLiteral("DEB") : QStringLiteral("CRE");
                pg.valorPOS = valor;
                vagaPrimeira = vaga;
            }
            continue;
        }
        pg.outros += valor;
    }
    pg.vagas = vagas.size();
    for (const auto& v : linhasVagas)
        if (v == vagaPrimeira) ++linhasNaVagaPrimeira;
    pg.primeiraSozinha = linhasNaVagaPrimeira == 1;
    if (pg.linhas == 0) return LeituraPagamentosPOS::SemLinhas;
    if (pg.valorPOS <= Valor() || tipo.isEmpty()) return LeituraPagamentosPOS::SemPendente;
    pg.tipo = formas.debito == formas.credito ? QStringLiteral("DEB/CRE") : tipo;
    return LeituraPagamentosPOS::Pendente;
}

ReservaPOS ReserveParaTerminalPOS(Conexao* c, TipoReservaPOS tipo, int32_t chave, const QString& terminal, Valor agora) {
    {
        // The terminal's own hold renewed, or one left by a terminal that went away taken over.
        Transacao t(c);
        Consulta q(c, &t);
        q.definaSQL({QStringLiteral("update VERUZID_RESERVA set POS_IP = :POS_IP, DATAHORA = :AGORA"),
                     QStringLiteral("where TIPO = :TIPO and CHAVE = :CHAVE and (POS_IP = :DONO or DATAHORA < :LIMITE)")});
        q.parametro("POS_IP", ValorSQL(terminal));
        q.parametro("AGORA", ValorSQL(agora));
        q.parametro("TIPO", ValorSQL(int32_t(tipo)));
        q.parametro("CHAVE", ValorSQL(chave));
        q.parametro("DONO", ValorSQL(terminal));
        q.parametro("LIMITE", ValorSQL(agora - Valor::deInteiro(int64_t(MinutosReservaPOS) * 60)));
        if (!q.execute()) return ReservaPOS::Erro;
        const bool renovada = q.linhasAfetadas() > 0;
        if (!t.confirme()) return ReservaPOS::Erro;
        if (renovada) return ReservaPOS::Reservado;
    }
    Transacao t(c);
    Consulta q(c, &t);
    q.definaSQL({QStringLiteral("insert into VERUZID_RESERVA (TIPO, CHAVE, POS_IP, DATAHORA)"),
                 QStringLiteral("values (:TIPO, :CHAVE, :POS_IP, :AGORA)")});
    q.parametro("TIPO", ValorSQL(int32_t(tipo)));
    q.parametro("CHAVE", ValorSQL(chave));
    q.parametro("POS_IP", ValorSQL(terminal));
    q.parametro("AGORA", ValorSQL(agora));
    if (q.execute() && t.confirme()) return ReservaPOS::Reservado;
    t.desfaca();
    // The key is there: another terminal holds it.
    Transacao l(c);
    l.SomenteLeitura = true;
    Consulta s(c, &l);
    s.definaSQL(QStringLiteral("select POS_IP from VERUZID_RESERVA where TIPO = :TIPO and CHAVE = :CHAVE"));
    s.parametro("TIPO", ValorSQL(int32_t(tipo)));
    s.parametro("CHAVE", ValorSQL(chave));
    if (s.abra() && !s.eof()) return ReservaPOS::DeOutroTerminal;
    return ReservaPOS::Erro;
}

void LibereReservasTerminalPOS(Conexao* c, const QString& terminal, int tipo) {
    Transacao t(c);
    Consulta q(c, &t);
    QStringList sql{QStringLiteral("delete from VERUZID_RESERVA where POS_IP = :POS_IP")};
    if (tipo > 0) sql << QStringLiteral("and TIPO = :TIPO");
    q.definaSQL(sql);
    q.parametro("POS_IP", ValorSQL(terminal));
    if (tipo > 0) q.parametro("TIPO", ValorSQL(int32_t(tipo)));
    if (!q.execute() || !t.confirme()) t.desfaca();
}

bool AtualizeLancamentoCaixaCupom(Conexao* c, Transacao& t, int32_t cupom, QString& erro, bool& semLancamento) {
    semLancamento = false;
    struct Vaga {
        int32_t forma = 0, deposito = 0;
        Valor valor;
    };
    QList<Vaga> vagas;
    {
        Consulta q(c, &t);
        q.definaSQL(QStringLiteral("select FORMAPG_COD, VALOR, DATA_DEPOSITO from CUPOM_PGTO "
                                   "where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN order by SEQ asc"));
        q.parametro("INDEXFIELD_CUPOM_MAIN", ValorSQL(cupom));
        if (!q.abra()) {
            erro = q.erro().texto();
            return false;
        }
        if (q.eof()) {
            erro = QStringLiteral("cupom sem formas de pagamento");
            return false;
        }
        for (; !q.eof(); q.proximo()) {
            const Vaga linha{q.campo(QStringLiteral("FORMAPG_COD")).inteiro(),
                             q.campo(QStringLiteral("DATA_DEPOSITO")).inteiro(), q.campo(QStringLiteral("VALOR")).valor()};
            auto mesma = std::find_if(vagas.begin(), vagas.end(), [&](const Vaga& v) {
                return v.forma == linha.forma && v.deposito == linha.deposito;
            });
            if (mesma != vagas.end()) mesma->valor += linha.valor;
            else vagas << linha;
        }
    }
    if (vagas.size() > LinhasLancamentoCaixa) {
        erro = QStringLiteral("formas de pagamento do cupom excedem as 4 do lançamento de caixa");
        return false;
    }
    QStringList colunas;
    for (int n = 1; n <= LinhasLancamentoCaixa; ++n)
        colunas << QStringLiteral("FORMAPG_%1 = :FORMAPG_%1, VALOR_%1 = :VALOR_%1, DEPOSITO_%1 = :DEPOSITO_%1").arg(n);
    Consulta u(c, &t);
    u.definaSQL({QStringLiteral("update CAIXAS_LANCAMENTOS set"), colunas.join(QStringLiteral(", ")),
                 QStringLiteral("where CODIGO_TIPO = :CODIGO_TIPO and TIPO = 0")});
    for (int n = 1; n <= LinhasLancamentoCaixa; ++n) {
        const Vaga v = vagas.value(n - 1);
        u.parametro(QStringLiteral("FORMAPG_%1").arg(n), ValorSQL(v.forma));
        u.parametro(QStringLiteral("VALOR_%1").arg(n), ValorSQL(v.valor));
        u.parametro(QStringLiteral("DEPOSITO_%1").arg(n), ValorSQL(v.deposito));
    }
    u.parametro("CODIGO_TIPO", ValorSQL(cupom));
    if (!u.execute()) {
        erro = u.erro().texto();
        return false;
    }
    semLancamento = u.linhasAfetadas() < 1;
    return true;
}

namespace {

QStringList CondicaoPOS() {
    return {QStringLiteral("and (FORMAPG_CODPEMU = :DEBITO"), QStringLiteral("or FORMAPG_CODPEMU = :CREDITO)")};
}

}  // namespace

ResultadoCupomPOS RegistrePagamentoCupomPOS(Conexao* c, const PagamentoPOS& p, int32_t indiceForma,
                                            const FormasCupomPOS& formas) {
    ResultadoCupomPOS r;
    const int32_t cupom = p.codTransacao;
    Transacao t(c);
    const auto falhe = [&](ResultadoCupomPOS::Falha f, const QString& erro) {
        t.desfaca();
        r.falha = f;
        r.erro = erro;
        return r;
    };
    const ResultadoRegistroPOS::Falha servidor = RegistreLinhasServidorPOS(c, t, p, r.erro);
    if (servidor == ResultadoRegistroPOS::RespostaJaRegistrada) return falhe(ResultadoCupomPOS::RespostaJaRegistrada, {});
    if (servidor != ResultadoRegistroPOS::Nenhuma) return falhe(ResultadoCupomPOS::Atualizacao, r.erro);

    int32_t seq = 0, formaPlaceholder = 0, codigoPlaceholder = 0, deposito = 0;
    Valor valorLinha;
    {
        Consulta q(c, &t);
        q.definaSQL(QStringList{QStringLiteral("select first 1 SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, VALOR"),
                                QStringLiteral("from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = :K")} +
                    CondicaoPOS() + QStringList{QStringLiteral("order by SEQ asc")});
        q.parametro("K", ValorSQL(cupom));
        q.parametro("DEBITO", ValorSQL(formas.debito));
        q.parametro("CREDITO", ValorSQL(formas.credito));
        if (!q.abra()) return falhe(ResultadoCupomPOS::SemLinha, q.erro().texto());
        if (q.eof()) return falhe(ResultadoCupomPOS::SemLinha, QStringLiteral("nenhuma linha pendente"));
        seq = q.campo(QStringLiteral("SEQ")).inteiro();
        formaPlaceholder = q.campo(QStringLiteral("FORMAPG_COD")).inteiro();
        codigoPlaceholder = q.campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro();
        deposito = q.campo(QStringLiteral("DATA_DEPOSITO")).inteiro();
        valorLinha = q.campo(QStringLiteral("VALOR")).valor();
    }
    const Valor resto = valorLinha - p.valor;
    if (resto > Valor()) {
        // What the card left stays on the placeholder form, right after the paid line.
        Consulta d(c, &t);
        d.definaSQL(QStringLiteral("update CUPOM_PGTO set SEQ = SEQ + 1 where INDEXFIELD_CUPOM_MAIN = :K and SEQ > :SEQ"));
        d.parametro("K", ValorSQL(cupom));
        d.parametro("SEQ", ValorSQL(seq));
        if (!d.execute()) return falhe(ResultadoCupomPOS::Atualizacao, d.erro().texto());
        Consulta i(c, &t);
        i.definaSQL({QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO,"),
                     QStringLiteral("VALOR, DADOS_ADICIONAIS, SITEF_NSU, SITEF_MOD_C100, SITEF_AUTORIZACAO, SITEF_BIN)"),
                     QStringLiteral("values"),
                     QStringLiteral("(:INDEXFIELD_CUPOM_MAIN, :SEQ, :FORMAPG_COD, :FORMAPG_CODPEMU, :DATA_DEPOSITO,"),
                     QStringLiteral(":VALOR, :DADOS_ADICIONAIS, :SITEF_NSU, :SITEF_MOD_C100, :SITEF_AUTORIZACAO, :SITEF_BIN)")});
        i.parametro("INDEXFIELD_CUPOM_MAIN", ValorSQL(cupom));
        i.parametro("SEQ", ValorSQL(seq + 1));
        i.parametro("FORMAPG_COD", ValorSQL(formaPlaceholder));
        i.parametro("FORMAPG_CODPEMU", ValorSQL(codigoPlaceholder));
        i.parametro("DATA_DEPOSITO", ValorSQL(deposito));
        i.parametro("VALOR", ValorSQL(resto));
        for (const char* vazio : {"DADOS_ADICIONAIS", "SITEF_NSU", "SITEF_MOD_C100", "SITEF_AUTORIZACAO", "SITEF_BIN"})
            i.parametro(vazio, ValorSQL(QString()));
        if (!i.execute()) return falhe(ResultadoCupomPOS::Atualizacao, i.erro().texto());
    }
    {
        Consulta u(c, &t);
        u.definaSQL({QStringLiteral("update CUPOM_PGTO set FORMAPG_CODPEMU = :FORMAPG_CODPEMU,"),
                     QStringLiteral("FORMAPG_COD = :FORMAPG_COD,"), QStringLiteral("VALOR = :VALOR,"),
                     QStringLiteral("SITEF_NSU = :SITEF_NSU,"), QStringLiteral("SITEF_AUTORIZACAO = :SITEF_AUTORIZACAO"),
                     QStringLiteral("where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN"), QStringLiteral("and SEQ = :SEQ")});
        u.parametro("FORMAPG_CODPEMU", ValorSQL(p.formaPgto));
        u.parametro("FORMAPG_COD", ValorSQL(indiceForma));
        u.parametro("VALOR", ValorSQL(p.valor));
        u.parametro("SITEF_NSU", ValorSQL(p.sitef.value(QStringLiteral("SITEF_NSU_SITEF"))));
        u.parametro("SITEF_AUTORIZACAO", ValorSQL(p.sitef.value(QStringLiteral("SITEF_COD_AUTORIZACAO"))));
        u.parametro("INDEXFIELD_CUPOM_MAIN", ValorSQL(cupom));
        u.parametro("SEQ", ValorSQL(seq));
        if (!u.execute()) return falhe(ResultadoCupomPOS::Atualizacao, u.erro().texto());
        if (u.linhasAfetadas() < 1) return falhe(ResultadoCupomPOS::Atualizacao, QStringLiteral("linha não atualizada"));
    }
    {
        Consulta s(c, &t);
        s.definaSQL(QStringList{QStringLiteral("select sum(VALOR) as TOTAL from CUPOM_PGTO"),
                                QStringLiteral("where INDEXFIELD_CUPOM_MAIN = :K")} +
                    CondicaoPOS());
        s.parametro("K", ValorSQL(cupom));
        s.parametro("DEBITO", ValorSQL(formas.debito));
        s.parametro("CREDITO", ValorSQL(formas.credito));
        if (!s.abra()) return falhe(ResultadoCupomPOS::Atualizacao, s.erro().texto());
        if (!s.eof()) r.saldo = s.campo(QStringLiteral("TOTAL")).valor();
    }
    bool semLancamento = false;
    QString erro;
    if (!AtualizeLancamentoCaixaCupom(c, t, cupom, erro, semLancamento)) return falhe(ResultadoCupomPOS::Atualizacao, erro);
    {
        // Paid on a terminal: the till no longer cancels it.
        Consulta m(c, &t);
        m.definaSQL(QStringLiteral("update CUPOM_MAIN set MOTIVO_NAO_CANC = 3 where INDEXFIELD = :K"));
        m.parametro("K", ValorSQL(cupom));
        if (!m.execute()) return falhe(ResultadoCupomPOS::Atualizacao, m.erro().texto());
    }
    if (!t.confirme()) return falhe(ResultadoCupomPOS::Atualizacao, t.erro().texto());
    if (semLancamento) r.erro = QStringLiteral("cupom sem lançamento de caixa na tabela");
    return r;
}
