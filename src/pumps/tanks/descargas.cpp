#include "pumps/tanks/descargas.h"
#include "pumps/tanks/monitoramento_descarga.h"

#include "cash/relatorio/leitura_turno.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/calendario.h"
#include "common/arquivo_texto.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/arquivo_registros.h"
#include "data/regs_flags.h"
#include "data/transacao.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/bicos.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>

namespace {

QString soDigitos(const QString& t) { return ReturnSoDigitos(t); }

// Volumes in the report: rounded to one decimal, thousands dots, no decimals.
QString litros(Valor v) { return ValorToTextoMilhar(0, ArredondeValor(1, v)); }

void leia(const Consulta& q, Descarga& d) {
    const auto i = [&q](const char* c) { return q.campo(QString::fromLatin1(c)).inteiro(); };
    const auto v = [&q](const char* c) { return q.campo(QString::fromLatin1(c)).valor(); };
    const auto t = [&q](const char* c) { return q.campo(QString::fromLatin1(c)).texto().trimmed(); };
    d.INDEXFIELD = i("INDEXFIELD");
    d.DELETED = t("DELETED");
    d.TANQUE = i("TANQUE");
    d.DATAINICIAL = i("DATAINICIAL");
    d.HORAINICIAL = i("HORAINICIAL");
    d.DATAFINAL = i("DATAFINAL");
    d.HORAFINAL = i("HORAFINAL");
    d.VOLUMEINICIAL = v("VOLUMEINICIAL");
    d.VOLUMEFINAL = v("VOLUMEFINAL");
    d.VENDASPERIODO = v("VENDASPERIODO");
    d.DESCARGA = v("DESCARGA");
    d.COMBUSTIVEL = t("COMBUSTIVEL");
    d.RESPONSAVEL = i("RESPONSAVEL");
    d.RESPONSAVEL_CODIGOPEMU = i("RESPONSAVEL_CODIGOPEMU");
    const int64_t cpf = q.campo(QStringLiteral("MOTORISTA_CPF")).inteiro64();
    d.MOTORISTA_CPF = cpf > 0 ? QString::number(cpf) : QString();
    d.MOTORISTA_NOME = t("MOTORISTA_NOME");
    d.PLACA = t("PLACA");
    d.CHAVE_NFE = t("CHAVE_NFE");
    d.VOLUME_ESPERADO = v("VOLUME_ESPERADO");
    d.SERIENF = i("SERIENF");
    d.NUMERONF = i("NUMERONF");
    d.NUMERO_PEDIDO = i("NUMERO_PEDIDO");
    d.FORNECEDORES_MAIN_ID = i("FORNECEDORES_MAIN_ID");
}

bool execute(const QString& sql, const QList<std::pair<QString, ValorSQL>>& parametros) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(sql);
    for (const auto& [nome, valor] : parametros) q->parametro(nome, valor);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}

}  // namespace

Valor VolumeEsperadoDescarga(Valor descarga) {
    if (descarga <= Valor()) return {};
    const int64_t mil = Valor::deInteiro(1000).bruto();
    int64_t q = descarga.bruto() / mil;
    const int64_t r = descarga.bruto() % mil;
    if (r * 2 > mil || (r * 2 == mil && q % 2 != 0)) ++q;
    return Valor::deInteiro(q * 1000);
}

int32_t NovoCodigoDescarga() {
    const int32_t codigo = BD().FB_ProximoGenIDServidor(QStringLiteral("MNTDESCARGA_MAIN_G1"));
    if (codigo <= 0)
        frmMain().BDLog(QString::fromUtf8("Erro SQL ao retornar novo código GENERATOR (MNTDESCARGA_MAIN_G1) para criação de "
                                          "novo registro! Avise ao responsável pela informática do problema!"),
                        true);
    return codigo;
}

namespace {

using Parametros = QList<std::pair<QString, ValorSQL>>;

const QString SqlGraveDescarga = QStringLiteral(
    "update or insert into MONITORAMENTODESCARGA_MAIN (INDEXFIELD, DELETED, TANQUE, DATAINICIAL, HORAINICIAL, "
    "DATAFINAL, HORAFINAL, VOLUMEINICIAL, VOLUMEFINAL, VENDASPERIODO, DESCARGA, COMBUSTIVEL, RESPONSAVEL, "
    "RESPONSAVEL_CODIGOPEMU, MOTORISTA_CPF, MOTORISTA_NOME, PLACA, CHAVE_NFE, VOLUME_ESPERADO, SERIENF, NUMERONF, "
    "NUMERO_PEDIDO, FORNECEDORES_MAIN_ID) values (:INDEXFIELD, :DELETED, :TANQUE, :DATAINICIAL, :HORAINICIAL, "
    ":DATAFINAL, :HORAFINAL, :VOLUMEINICIAL, :VOLUMEFINAL, :VENDASPERIODO, :DESCARGA, :COMBUSTIVEL, :RESPONSAVEL, "
    ":RESPONSAVEL_CODIGOPEMU, :MOTORISTA_CPF, :MOTORISTA_NOME, :PLACA, :CHAVE_NFE, :VOLUME_ESPERADO, :SERIENF, "
    ":NUMERONF, :NUMERO_PEDIDO, :FORNECEDORES_MAIN_ID) matching (INDEXFIELD)");

const QString SqlGraveEncerrante = QStringLiteral(
    "update or insert into MONITORAMENTODESCARGA_BICOS (MNTDESCARGA_MAIN_ID, DELETED, BICO, BICOLMC, TIPOENCERRANTE, "
    "ENCERRANTE, BICO_CODIGOPEMU) values (:ID, 'F', :BICO, :BICOLMC, :TIPO, :ENCERRANTE, :PEMU) matching "
    "(MNTDESCARGA_MAIN_ID, DELETED, BICO, BICOLMC, TIPOENCERRANTE, ENCERRANTE)");

// The row's values, the delivery data typed on the page taken in; false without a code.
bool prepareDescarga(Descarga& d, const DadosEntrega& dados, Parametros& p) {
    if (d.INDEXFIELD < 1) {
        d.INDEXFIELD = NovoCodigoDescarga();
        // No code, no row: the caller reports the failure (the program goes on).
        if (d.INDEXFIELD <= 0) return false;
    }
    const QString chave = soDigitos(dados.ChaveNFe);
    d.MOTORISTA_CPF = soDigitos(dados.CPFMotorista);
    d.MOTORISTA_NOME = dados.NomeMotorista.trimmed().left(40);
    d.PLACA = dados.Placa.trimmed().left(8);
    d.CHAVE_NFE = chave.left(44);
    d.SERIENF = chave.size() == 44 ? chave.mid(22, 3).toInt() : 0;
    d.NUMERONF = chave.size() == 44 ? chave.mid(25, 9).toInt() : 0;
    d.NUMERO_PEDIDO = TextoToInteiro(dados.NumeroPedido);
    d.FORNECEDORES_MAIN_ID = dados.Fornecedor;
    d.VOLUME_ESPERADO = VolumeEsperadoDescarga(d.DESCARGA);
    p = {{"INDEXFIELD", d.INDEXFIELD},
         {"DELETED", d.DELETED},
         {"TANQUE", d.TANQUE},
         {"DATAINICIAL", d.DATAINICIAL},
         {"HORAINICIAL", d.HORAINICIAL},
         {"DATAFINAL", d.DATAFINAL},
         {"HORAFINAL", d.HORAFINAL},
         {"VOLUMEINICIAL", d.VOLUMEINICIAL},
         {"VOLUMEFINAL", d.VOLUMEFINAL},
         {"VENDASPERIODO", d.VENDASPERIODO},
         {"DESCARGA", d.DESCARGA},
         {"COMBUSTIVEL", d.COMBUSTIVEL.left(5)},
         {"RESPONSAVEL", d.RESPONSAVEL},
         {"RESPONSAVEL_CODIGOPEMU", d.RESPONSAVEL_CODIGOPEMU},
         {"MOTORISTA_CPF", Valor::deInteiro(d.MOTORISTA_CPF.left(14).toLongLong())},
         {"MOTORISTA_NOME", d.MOTORISTA_NOME},
         {"PLACA", d.PLACA},
         {"CHAVE_NFE", d.CHAVE_NFE},
         {"VOLUME_ESPERADO", d.VOLUME_ESPERADO},
         {"SERIENF", d.SERIENF},
         {"NUMERONF", d.NUMERONF},
         {"NUMERO_PEDIDO", d.NUMERO_PEDIDO},
         {"FORNECEDORES_MAIN_ID", d.FORNECEDORES_MAIN_ID}};
    return true;
}

Parametros parametrosEncerrante(int32_t descarga, int32_t bico, int32_t bicoLMC, int tipo, Valor encerrante, int32_t bicoPemu) {
    return {{"ID", descarga},
            {"BICO", bico},
            {"BICOLMC", bicoLMC},
            {"TIPO", QString::number(tipo)},
            {"ENCERRANTE", encerrante},
            {"PEMU", bicoPemu}};
}

std::function<void(const char*)> g_passoDescarga;

void passo(const char* nome) {
    if (g_passoDescarga) g_passoDescarga(nome);
}

// One half of a delivery: its statements in one transaction, so a till killed among them leaves
// the half not written at all.
class MetadeDescarga {
public:
    MetadeDescarga() {
        BD().FB_CriarQueryServer(q_, t_);
        aberta_ = q_ && BD().FB_StartTransaction(*t_);
    }
    ~MetadeDescarga() {
        if (aberta_) BD().FB_RollbackSilencioso(*t_);
    }
    bool rode(const char* etapa, const QString& sql, const Parametros& parametros) {
        if (!aberta_) return false;
        passo(etapa);
        q_->feche();
        q_->definaSQL(sql);
        for (const auto& [nome, valor] : parametros) q_->parametro(nome, valor);
        if (q_->execute()) return true;
        if (BD().GravarErroSQL)
            BD().GravarErroSQL(QStringLiteral("(descarga) ") + sql + QStringLiteral("\r\r") + q_->erro().texto(), false);
        return false;
    }
    bool confirme() {
        if (!aberta_) return false;
        passo("confirmacao");
        q_->feche();
        aberta_ = false;
        return BD().FB_COMMIT(*t_);
    }

private:
    ConsultaPtr q_;
    TransacaoPtr t_;
    bool aberta_ = false;
};

bool graveEncerrantes(MetadeDescarga& m, int32_t descarga, int tipo, const QList<EncerranteNovo>& lista) {
    for (const EncerranteNovo& e : lista)
        if (e.encerrante > Valor() &&
            !m.rode("encerrante", SqlGraveEncerrante,
                    parametrosEncerrante(descarga, e.bico, e.bicoLMC, tipo, e.encerrante, e.bicoPemu)))
            return false;
    return true;
}

// The delivery's row and the half's totalizers, then the half's one commit.
bool graveDescargaEEncerrantes(MetadeDescarga& m, const Parametros& p, int32_t descarga, int tipo,
                               const QList<EncerranteNovo>& encerrantes, FalhaGravacaoDescarga& falha) {
    if (!m.rode("descarga", SqlGraveDescarga, p)) return false;
    if (!graveEncerrantes(m, descarga, tipo, encerrantes)) {
        falha = FalhaGravacaoDescarga::Encerrantes;
        return false;
    }
    if (!m.confirme()) return false;
    falha = FalhaGravacaoDescarga::Nenhuma;
    return true;
}

}  // namespace

void instalePassoDescarga(std::function<void(const char*)> p) { g_passoDescarga = std::move(p); }

bool GraveDescarga(Descarga& d, const DadosEntrega& dados) {
    Parametros p;
    if (!prepareDescarga(d, dados, p)) return false;
    return execute(SqlGraveDescarga, p);
}

bool GraveEncerranteDescarga(int32_t descarga, int32_t bico, int32_t bicoLMC, int tipo, Valor encerrante, int32_t bicoPemu) {
    return execute(SqlGraveEncerrante, parametrosEncerrante(descarga, bico, bicoLMC, tipo, encerrante, bicoPemu));
}

bool GraveInicioDescarga(int32_t anterior, Descarga& nova, const DadosEntrega& dados, const QList<EncerranteNovo>& iniciais,
                         FalhaGravacaoDescarga& falha) {
    falha = FalhaGravacaoDescarga::Descarga;
    Parametros p;
    if (!prepareDescarga(nova, dados, p)) return false;
    MetadeDescarga m;
    if (anterior > 0 &&
        !m.rode("anterior", QStringLiteral("update MONITORAMENTODESCARGA_MAIN set DELETED = 'T' where INDEXFIELD = :C"),
                {{"C", anterior}}))
        return false;
    return graveDescargaEEncerrantes(m, p, nova.INDEXFIELD, 0, iniciais, falha);
}

bool GraveFinalDescarga(Descarga& d, const DadosEntrega& dados, const QList<EncerranteNovo>& finais,
                        FalhaGravacaoDescarga& falha) {
    falha = FalhaGravacaoDescarga::Descarga;
    Parametros p;
    if (!prepareDescarga(d, dados, p)) return false;
    MetadeDescarga m;
    return graveDescargaEEncerrantes(m, p, d.INDEXFIELD, 1, finais, falha);
}

bool LeiaDescarga(int32_t codigo, Descarga& d) {
    d = Descarga();
    d.INDEXFIELD = 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral("select * from MONITORAMENTODESCARGA_MAIN where INDEXFIELD = :C"));
    q->parametro(QStringLiteral("C"), codigo);
    if (!BD().FB_OpenQuery(*q)) return false;
    if (!q->eof()) leia(*q, d);
    return true;
}

bool LeiaFornecedorPorCNPJ(const QString& cnpj, int32_t& codigo, QString& nome) {
    codigo = 0;
    nome.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral("select INDEXFIELD, RAZAO_SOCIAL from FORNECEDORES_MAIN where CNPJ = :CNPJ"));
    q->parametro(QStringLiteral("CNPJ"), cnpj.toLongLong());
    if (!BD().FB_OpenQuery(*q)) return false;
    if (!q->eof()) {
        codigo = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        nome = q->campo(QStringLiteral("RAZAO_SOCIAL")).texto().trimmed();
    }
    return true;
}

bool LeiaEncerrantesDescarga(int32_t codigo, QList<EncerranteDescarga>& lista) {
    lista.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral("select * from MONITORAMENTODESCARGA_BICOS where MNTDESCARGA_MAIN_ID = :C and DELETED = 'F'"));
    q->parametro(QStringLiteral("C"), codigo);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        EncerranteDescarga e;
        e.bico = q->campo(QStringLiteral("BICO")).inteiro();
        e.bicoLMC = q->campo(QStringLiteral("BICOLMC")).inteiro();
        e.tipo = q->campo(QStringLiteral("TIPOENCERRANTE")).texto().trimmed().toInt();
        e.encerrante = q->campo(QStringLiteral("ENCERRANTE")).valor();
        lista << e;
    }
    return true;
}

bool LeiaDescargaAberta(int32_t tanque, Descarga& d, QList<std::pair<int32_t, Valor>>& iniciais) {
    d = Descarga();
    iniciais.clear();
    if (tanque <= 0) return true;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral("select first 1 * from MONITORAMENTODESCARGA_MAIN where DELETED = 'F' and TANQUE = :T and "
                                "DATAFINAL <= 0 order by INDEXFIELD desc"));
    q->parametro(QStringLiteral("T"), tanque);
    if (!BD().FB_OpenQuery(*q)) return false;
    if (q->eof()) return true;
    leia(*q, d);
    QList<EncerranteDescarga> lista;
    if (!LeiaEncerrantesDescarga(d.INDEXFIELD, lista)) return false;
    for (const EncerranteDescarga& e : std::as_const(lista))
        if (e.tipo == 0) iniciais << std::pair{e.bico, e.encerrante};
    return true;
}

bool CarregueHistoricoDescargas(QList<DescargaHistorico>& lista) {
    lista.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral("select first 100 * from MONITORAMENTODESCARGA_MAIN where DELETED = 'F' and DATAFINAL > 0 "
                                "order by DATAINICIAL desc, HORAINICIAL desc"));
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        DescargaHistorico h;
        leia(*q, h.descarga);
        h.descarga.VOLUME_ESPERADO = VolumeEsperadoDescarga(h.descarga.DESCARGA);
        lista << h;
    }
    q->feche();
    for (DescargaHistorico& h : lista) {
        QList<EncerranteDescarga> e;
        if (!LeiaEncerrantesDescarga(h.descarga.INDEXFIELD, e)) return false;
        QHash<int32_t, std::pair<Valor, Valor>> porBico;
        for (const EncerranteDescarga& x : std::as_const(e))
            (x.tipo == 0 ? porBico[x.bico].first : porBico[x.bico].second) = x.encerrante;
        // The same count as the finished delivery's: a counter that turned over counted.
        for (const auto& [inicial, final] : std::as_const(porBico))
            h.vendas += MonitoramentoDescarga::VendaEntreEncerrantes(inicial, final);
    }
    std::sort(lista.begin(), lista.end(), [](const DescargaHistorico& a, const DescargaHistorico& b) {
        return IntToStrZeros(5, a.descarga.INDEXFIELD) < IntToStrZeros(5, b.descarga.INDEXFIELD);
    });
    return true;
}

QStringList LinhasRelatorioDescarga(int32_t codigo, int w, QString& erro) {
    erro.clear();
    Descarga d;
    if (!LeiaDescarga(codigo, d) || d.INDEXFIELD <= 0 || d.DELETED != QLatin1String("F")) return {};
    if (d.DATAFINAL <= 0) {
        erro = QString::fromUtf8("O monitoramento selecionado ainda não foi finalizado! Impressão indisponível!");
        return {};
    }
    QList<EncerranteDescarga> encerrantes;
    LeiaEncerrantesDescarga(codigo, encerrantes);
    const auto secao = [w](const QString& titulo) {
        const int lado = std::max(0, int(w - titulo.size()) / 2);
        return QString(lado, u'-') + titulo + QString(lado, u'-');
    };
    const auto totalizadores = [&](int tipo) {
        QStringList l;
        for (const EncerranteDescarga& e : std::as_const(encerrantes))
            if (e.tipo == tipo)
                l << IntToStrZeros(2, e.bico) + AlinheTextoDireita(ValorToTextoMilhar(3, e.encerrante), w - 2);
        return l;
    };
    QStringList l;
    l << QString() << CentralizeTexto(QStringLiteral("MONITORAMENTO DE DESCARGA N.") + QString::number(d.INDEXFIELD), w);
    if (!d.CHAVE_NFE.trimmed().isEmpty()) l << CentralizeTexto(QStringLiteral("NF/DANFE: ") + d.CHAVE_NFE, w);
    l << AlinheTextoEsquerda(QStringLiteral("MOTORISTA: ") + d.MOTORISTA_NOME, w);
    QString placa = AlinheTextoEsquerda(QStringLiteral("PLACA: ") + d.PLACA, 15);
    if (!d.MOTORISTA_CPF.trimmed().isEmpty()) placa += AlinheTextoDireita(QStringLiteral("CPF: ") + d.MOTORISTA_CPF, w - 15);
    l << placa;
    l << CentralizeTexto(QStringLiteral("TANQUE ") + IntToStrZeros(2, d.TANQUE) + QStringLiteral(" - ") + d.COMBUSTIVEL, w);
    l << QStringLiteral("a) Volume inicial : ") + litros(d.VOLUMEINICIAL) + QStringLiteral("L");
    l << QString::fromUtf8("Início em         : ") + DiaSerialToData(d.DATAINICIAL) + QString::fromUtf8(" às ") +
             MinutosToHora(d.HORAINICIAL).left(5);
    l << secao(QStringLiteral("Encerrantes iniciais")) << totalizadores(0) << QString(w, u'=');
    l << QStringLiteral("Finalizado em     : ") + DiaSerialToData(d.DATAFINAL) + QString::fromUtf8(" às ") +
             MinutosToHora(d.HORAFINAL).left(5);
    l << QStringLiteral("b) Volume final   : ") + litros(d.VOLUMEFINAL) + QStringLiteral("L");
    l << secao(QStringLiteral("Encerrantes finais")) << totalizadores(1);
    l << QString(w, u'=') << QString::fromUtf8("c) Vendas no período: ") + ValorToTextoMilhar(3, d.VENDASPERIODO) + QStringLiteral("L")
      << QString(w, u'=');
    l << QStringLiteral("d) Total descarga (b-a+c): ") + litros(d.DESCARGA) + QStringLiteral("L");
    l << QStringLiteral("e) Volume esperado: ") + ValorToTextoMilhar(0, d.VOLUME_ESPERADO) + QStringLiteral("L");
    l << QString::fromUtf8("f) Diferença descarga (e-d): ") + ValorToTextoMilhar(0, d.VOLUME_ESPERADO - d.DESCARGA) +
             QStringLiteral("L");
    return l;
}

void ImprimaRelatorioDescarga(int32_t codigo) {
    QString erro;
    const QStringList linhas = LinhasRelatorioDescarga(codigo, LarguraRelatorioCaixa(), erro);
    if (!erro.isEmpty()) {
        MostreInformacao(erro);
        return;
    }
    if (linhas.isEmpty()) return;
    const QString arquivo = caminho(frmMain().PastaTemp, QStringLiteral("RELDESC.TXT"));
    if (!SaveFileFromStringList(arquivo, linhas)) {
        MostreErro(QString::fromUtf8("Não foi possível gravar o relatório de descarga (RELDESC.TXT)!"));
        return;
    }
    TfrmShowMemo_ECF::MostreRelatorioArquivo(arquivo, QStringLiteral("RELDESC"), QString::fromUtf8("RELATÓRIO DE DESCARGA"), false);
}

bool MigreDescargasParaBD() {
    QString marca;
    REGS_LerValor(QStringLiteral("MONITORAMENTO_DESCARGA"), QStringLiteral("DATA_HORA_MIGRACAO_V2"), QString(), marca);
    if (TextoToInteiro(marca) > 0) return true;
    const QString pasta = frmMain().PastaPDV;
    auto principal = abraArquivoRegistros(caminho(pasta, QStringLiteral("P6169165.DAT")), 72, ModoAbertura::Leitura);
    if (!principal || principal->quantidade() < 1) return false;
    auto bicos = abraArquivoRegistros(caminho(pasta, QStringLiteral("P6169165B.DAT")), 28, ModoAbertura::Leitura);
    if (!bicos) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q || !BD().FB_StartTransaction(*t)) return false;
    const auto desfaca = [&t] {
        BD().FB_ROLLBACK(*t);
        return false;
    };
    const auto rode = [&q](const QString& sql, const QList<std::pair<QString, ValorSQL>>& parametros = {}) {
        q->feche();
        q->definaSQL(sql);
        for (const auto& [nome, valor] : parametros) q->parametro(nome, valor);
        return q->execute();
    };
    if (!rode(QStringLiteral("delete from MONITORAMENTODESCARGA_BICOS")) || !rode(QStringLiteral("delete from MONITORAMENTODESCARGA_MAIN")))
        return desfaca();
    const auto i32 = [](const QByteArray& r, int o) { return qFromLittleEndian<qint32>(r.constData() + o); };
    const auto moeda = [](const QByteArray& r, int o) { return Valor::deBruto(qFromLittleEndian<qint64>(r.constData() + o)); };
    int32_t ultimo = 0;
    QByteArray r(72, '\0');
    for (int64_t i = 0, n = principal->quantidade(); i < n; ++i) {
        // Unreadable records are skipped.
        if (!principal->posicione(i) || !principal->leia(r.data())) continue;
        const int tamanho = std::min<int>(uint8_t(r[60]), 7);
        RegFuncionario f;
        const int32_t pemu = ReturnFuncionario_ByIndex(f, i32(r, 68)) ? f.leia<"CODIGOPEMU">() : 0;
        if (!rode(QStringLiteral("insert into MONITORAMENTODESCARGA_MAIN (INDEXFIELD, DELETED, TANQUE, DATAINICIAL, "
                                 "HORAINICIAL, DATAFINAL, HORAFINAL, VOLUMEINICIAL, VOLUMEFINAL, VENDASPERIODO, DESCARGA, "
                                 "COMBUSTIVEL, RESPONSAVEL, RESPONSAVEL_CODIGOPEMU) values (:I, :D, :T, :DI, :HI, :DF, :HF, "
                                 ":VI, :VF, :VP, :DE, :C, :R, :RP)"),
                  {{"I", i32(r, 0)},
                   {"D", r[4] != 0 ? QStringLiteral("T") : QStringLiteral("F")},
                   {"T", i32(r, 8)},
                   {"DI", i32(r, 12)},
                   {"HI", i32(r, 16)},
                   {"DF", i32(r, 20)},
                   {"HF", i32(r, 24)},
                   {"VI", ArredondeValor(2, moeda(r, 28))},
                   {"VF", ArredondeValor(2, moeda(r, 36))},
                   {"VP", ArredondeValor(2, moeda(r, 44))},
                   {"DE", ArredondeValor(2, moeda(r, 52))},
                   {"C", Codec::deWin1252(QByteArrayView(r.constData() + 61, tamanho)).left(5)},
                   {"R", i32(r, 68)},
                   {"RP", pemu}}))
            return desfaca();
        ultimo = i32(r, 0);
    }
    if (!rode(QStringLiteral("SET GENERATOR MNTDESCARGA_MAIN_G1 TO ") + QString::number(ultimo))) return desfaca();
    QByteArray b(28, '\0');
    for (int64_t i = 0, n = bicos->quantidade(); i < n; ++i) {
        if (!bicos->posicione(i) || !bicos->leia(b.data())) continue;
        RegBico bico;
        const int32_t pemu = ReturnBico_ByIndex(i32(b, 8), bico) ? bico.leia<"CodigoPemu">() : 0;
        if (!rode(QStringLiteral("insert into MONITORAMENTODESCARGA_BICOS (MNTDESCARGA_MAIN_ID, DELETED, BICO, BICOLMC, "
                                 "TIPOENCERRANTE, ENCERRANTE, BICO_CODIGOPEMU) values (:I, :D, :B, :L, :T, :E, :P)"),
                  {{"I", i32(b, 0)},
                   {"D", b[4] != 0 ? QStringLiteral("T") : QStringLiteral("F")},
                   {"B", i32(b, 8)},
                   {"L", i32(b, 12)},
                   {"T", QString::number(qFromLittleEndian<qint16>(b.constData() + 16))},
                   {"E", moeda(b, 20)},
                   {"P", pemu}}))
            return desfaca();
    }
    if (!BD().FB_COMMIT(*t)) return desfaca();
    // Without its mark the move runs again at the next start, over the same rows.
    if (!REGS_GravarValor(QStringLiteral("MONITORAMENTO_DESCARGA"), QStringLiteral("DATA_HORA_MIGRACAO_V2"), QString(),
                          QString::number(ReturnSegundosAgora().parteInteira()))) {
        frmMain().BDLog(QStringLiteral("(MigreDescargasParaBD) marca DATA_HORA_MIGRACAO_V2 não gravada"), false);
        return false;
    }
    return true;
}
