#include "fiscal/comandos/reducaoz_guardada.h"

#include "cash/lista_caixas.h"
#include "cash/turnos.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/costuras.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/codec.h"
#include "coupon/abertura_cupom.h"
#include "coupon/cupom_registros.h"
#include "fiscal/integracao/exportacao_terceiros_z.h"
#include "fiscal/zreduction/layouts_reducaoz.h"
#include "printers/estado_impressora_fiscal.h"
#include "registry/arquivos_cadastros.h"
#include "coupon/estado_cupom.h"
#include "coupon/programacao_ecf.h"
#include "data/bdaut.h"
#include "common/dialogs/frmsavefile_main.h"
#include "fiscal/comandos/leitura_encerrantes.h"
#include "fiscal/legal/movimento_ecf.h"
#include "fiscal/legal/registros_paf.h"
#include "fiscal/menufiscal/controle_encerrantes.h"
#include "food/relatorios_contas.h"
#include "fiscal/menufiscal/estoque_dia.h"
#include "fiscal/forms/frmreducaoz_confirmacao.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "printers/impfiscal.h"
#include "pumps/alertas_bicos.h"
#include "pumps/automacao_bicos.h"
#include "pumps/emissao_automatica_bicos.h"
#include "pumps/tanks/medicao_manual.h"
#include "registry/nozzles/encerrantes_z.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace {

std::function<void(const QString&)>& passoTeste() {
    static std::function<void(const QString&)> p;
    return p;
}

uint16_t porta() { return uint16_t(frmMain().PortaECF); }

QStringList configIni() {
    QStringList c;
    CarregueConfigINI(c);
    return c;
}

QString configECF(const QStringList& c, const char* chave) {
    return LeiaINI(QStringLiteral("Impressora Fiscal - Configuracoes"), QString::fromUtf8(chave), c).trimmed();
}

bool ligado(const QString& v) { return v == QLatin1String("S") || v == QLatin1String("T") || v == QLatin1String("1"); }

bool existeNosDadosZ(const QString& nome) { return QFile::exists(caminho(frmMain().PastaDados, nome)); }

QString digitosVersao() { return ReturnSoDigitos(frmMain().VersaoSistema); }

// Minutes of the day of "HH:MM[:SS]": hours before the first colon, two digits after it.
int minutosDoDia(const QString& hora) {
    const int c = hora.indexOf(':');
    if (c < 0) return -1;
    bool okH = false, okM = false;
    const int h = hora.left(c).toInt(&okH);
    const int m = hora.mid(c + 1, 2).toInt(&okM);
    return okH && okM ? h * 60 + m : -1;
}

// A line of REDUCAOZ_MANUAL.LOG: date, " AS ", time, " - ECF ", the ECF number and the rest.
void logZ(const QString& resto) {
    const EstadoMain& m = frmMain();
    anexeLinha(ArquivoLogReducaoZManual(), ReturnDataAtual() + QStringLiteral(" AS ") + ReturnHoraAtual() +
                                               QStringLiteral(" - ECF ") + QString::number(m.NumeroPDV) + resto);
}

// The movement date is late when the present moment is past 02:00:00 of the next day.
bool reducaoZAtrasada() { return HorarioLimiteExcedido(); }

void comunicando(const QString& texto) { frmMain().MostrarStatus(texto); }

void imprimaSemComunicacao() {
    QStringList linhas;
    RelatorioSemComunicacao(linhas, LarguraRelatorioAlertas());
    if (linhas.isEmpty()) return;
    QString retorno;
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    ImpFiscal_ImprimeRelatorioGerencialNomeado(porta(), QStringLiteral("ALERTA:SEMCOM"), linhas, 1, retorno);
    comunicando({});
}

// The closing-totalizer control report of the day on the printer; true when it printed.
bool imprimaControleEncerrantes(int32_t dia, const FontesEncerrantesZ& fontes, bool encerranteLinha) {
    QStringList linhas;
    if (!RelatorioControleEncerrantes(dia, 0, linhas, fontes, encerranteLinha) || linhas.isEmpty()) return false;
    QString retorno;
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    const uint16_t r = ImpFiscal_ImprimeRelatorioGerencialNomeado(porta(), QStringLiteral("ENCERRANTES"), linhas, 1, retorno);
    comunicando({});
    return r == 0;
}

// The open tables on the printer before the day closes, or after the Z when it is late; true
// when it printed.
bool imprimaMesasAbertas() {
    QStringList linhas;
    RelatorioMesasAbertas(true, linhas);
    if (linhas.isEmpty()) return false;
    QString retorno;
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    const uint16_t r = ImpFiscal_ImprimeRelatorioGerencialNomeado(porta(), QStringLiteral("MESAS.ABERTAS"), linhas, 1, retorno);
    comunicando({});
    return r == 0;
}

// Food mode with the pre-sale control on and cancelled accounts still to go through the printer.
bool preVendasCanceladasPendentes() {
    const EstadoMain& m = frmMain();
    return m.ModoFood && m.PreVendaAtiva != 0 && ConteContasAbertas() > 0;
}

bool emitaPreVendasCanceladas() {
    const ServicosReducaoZGuardada& s = servicosReducaoZGuardada();
    return s.emitaCuponsFichasFechadas && s.emitaCuponsFichasFechadas();
}

// Ending the program means the rest of the sequence does not run: the new day starts with it.
void termineProgramaZ() {
    const ServicosReducaoZGuardada& s = servicosReducaoZGuardada();
    if (s.terminePrograma) s.terminePrograma();
}

// --- The note of the work after the printer's Z ---------------------------------------------------

struct NotaReducaoZ : DadosReducaoZFeita {
    bool confirmada = false;  // the printer confirmed the Z
    QStringList feitos;
};

QString linhaNota(const char* chave, const QString& valor) { return QString::fromLatin1(chave) + '=' + valor; }

bool graveNota(const DadosReducaoZFeita& n, bool confirmada) {
    QStringList l;
    l << linhaNota("DIAMOVIMENTO", QString::number(n.diaMovimento)) << linhaNota("DIAREGISTRO", QString::number(n.diaRegistro))
      << linhaNota("REDUCAO", QString::number(n.reducao)) << linhaNota("COO", QString::number(n.coo))
      << linhaNota("CONTADOR", QString::number(n.contador)) << linhaNota("GT", ValorToTexto(n.gt))
      << linhaNota("MOMENTO", n.momento) << linhaNota("DATAHORA", n.dataHora)
      << linhaNota("MODELO", QString::number(n.modelo)) << linhaNota("REDUCOESANTES", QString::number(n.reducoesAntes))
      << linhaNota("COOANTES", QString::number(n.cooAntes)) << linhaNota("ZANTES", n.dataReducaoAntes)
      << linhaNota("ENCERRANTESIMPRESSO", QString::number(int(n.encerrantesImpresso)))
      << linhaNota("MESASIMPRESSO", QString::number(int(n.mesasImpresso)))
      << linhaNota("CONFIRMADA", QString::number(int(confirmada))) << QStringLiteral("FIM=1");
    return SubstituaArquivo(ArquivoReducaoZPendente(), Codec::paraWin1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// False when there is no note or it is not whole (written through a rename, so that is a note
// never finished being made, the Z's data lost with it).
bool leiaNota(NotaReducaoZ& n) {
    QStringList l;
    if (!QFile::exists(ArquivoReducaoZPendente()) || !CarregueArquivoTexto(ArquivoReducaoZPendente(), l)) return false;
    bool fim = false;
    // A note of an older version has no confirmation line: it was written once the Z was made.
    n.confirmada = true;
    for (const QString& linha : l) {
        const int i = linha.indexOf('=');
        if (i <= 0) continue;
        const QString k = linha.left(i), v = linha.mid(i + 1);
        if (k == QLatin1String("DIAMOVIMENTO")) n.diaMovimento = v.toInt();
        else if (k == QLatin1String("DIAREGISTRO")) n.diaRegistro = v.toInt();
        else if (k == QLatin1String("REDUCAO")) n.reducao = v.toInt();
        else if (k == QLatin1String("COO")) n.coo = v.toInt();
        else if (k == QLatin1String("CONTADOR")) n.contador = v.toInt();
        else if (k == QLatin1String("GT")) n.gt = TextoToValor(v);
        else if (k == QLatin1String("MOMENTO")) n.momento = v;
        else if (k == QLatin1String("DATAHORA")) n.dataHora = v;
        else if (k == QLatin1String("MODELO")) n.modelo = int16_t(v.toInt());
        else if (k == QLatin1String("REDUCOESANTES")) n.reducoesAntes = v.toInt();
        else if (k == QLatin1String("COOANTES")) n.cooAntes = v.toInt();
        else if (k == QLatin1String("ZANTES")) n.dataReducaoAntes = v;
        else if (k == QLatin1String("ENCERRANTESIMPRESSO")) n.encerrantesImpresso = v == QLatin1String("1");
        else if (k == QLatin1String("MESASIMPRESSO")) n.mesasImpresso = v == QLatin1String("1");
        else if (k == QLatin1String("CONFIRMADA")) n.confirmada = v == QLatin1String("1");
        else if (k == QLatin1String("FIM")) fim = true;
        else if (k == QLatin1String("FEITO")) n.feitos << v;
    }
    return fim && n.diaMovimento > 0;
}

bool feito(const NotaReducaoZ& n, const char* passo) { return n.feitos.contains(QLatin1String(passo)); }

void marque(NotaReducaoZ& n, const char* passo) {
    anexeLinha(ArquivoReducaoZPendente(), linhaNota("FEITO", QString::fromLatin1(passo)));
    n.feitos << QString::fromLatin1(passo);
}

// The next-coupon record of this Z, unless a record of this ECF already names that number.
bool proximoCOOGravado(int32_t proximo) {
    bool achado = false;
    VarraArquivo<LayoutProximoCOO>(ArquivoPDV(QStringLiteral("W6169161.DAT")), [&](const RegProximoCOO& r, int64_t) {
        achado = r.leia<"NUMEROECF">() == frmMain().NumeroPDV && r.leia<"PROXIMOCOO">() == proximo;
        return achado;
    });
    return achado;
}

enum class EnvioReducaoZ { Feita, NaoFeita, Incerta };

// The date of the printer's last Z; empty when it does not tell one.
QString dataUltimaReducao() {
    QString data;
    if (ImpFiscal_DataHoraReducao(porta(), data) != 0) return {};
    return data.trimmed();
}

// The printer's COO, -1 when it does not tell one.
int32_t cooImpressora() {
    QString t;
    if (ImpFiscal_NumeroCupom(porta(), t) != 0) return -1;
    t = t.trimmed();
    if (t.isEmpty() || t.size() > 9) return -1;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return -1;
    return t.toInt();
}

// A Z sent whose answer never came (the till stopped, the printer failed or lost it): the printer's
// count of reductions tells whether it was made. A printer that keeps no count (or could not tell
// it before, having none yet) tells it by the date of its last Z: a coupon printed since the note
// moves its COO too. A note without that date falls back on the COO: the Z is the one document
// printed since the note. Made: the note takes the Z's number and data, confirmed.
EnvioReducaoZ confiraEnvio(NotaReducaoZ& n) {
    int32_t reducoes = -1;
    const bool contou = ImpFiscal_NumeroReducoes(porta(), reducoes) == 0 && reducoes >= 0;
    bool modo = false;
    Valor gtReducao;
    QString dataReducao;
    int32_t coo = 0, contador = 0;
    const bool respondeu = ImpFiscal_ObtemDadosUltimaReducao(porta(), modo, gtReducao, coo, dataReducao, contador);
    if (!contou) {
        if (n.reducoesAntes >= 0 || !respondeu) return EnvioReducaoZ::Incerta;
        if (!n.dataReducaoAntes.isEmpty()) {
            const QString ultima = dataUltimaReducao();
            if (ultima.isEmpty()) return EnvioReducaoZ::Incerta;
            if (ultima == n.dataReducaoAntes) return EnvioReducaoZ::NaoFeita;
            // The Z was the document right after the note.
            if (coo <= 0 && n.cooAntes >= 0) coo = n.cooAntes + 1;
        } else {
            // Without its COO from before, a printer still without a count has made none.
            if (n.cooAntes < 0) return EnvioReducaoZ::NaoFeita;
            const int32_t agora = cooImpressora();
            if (agora < 0) return EnvioReducaoZ::Incerta;
            if (agora <= n.cooAntes) return EnvioReducaoZ::NaoFeita;
            if (coo <= 0) coo = agora;
        }
    } else if (reducoes <= std::max(n.reducoesAntes, 0)) {
        return EnvioReducaoZ::NaoFeita;
    } else if (!respondeu) {
        return EnvioReducaoZ::Incerta;
    }
    if (contou) n.reducao = reducoes;
    n.coo = coo;
    n.contador = contador;
    if (!graveNota(n, true)) return EnvioReducaoZ::Incerta;
    n.confirmada = true;
    return EnvioReducaoZ::Feita;
}

// Each step of the work after the Z, in order; a step is idempotent, so a step that was running
// when the till stopped runs again whole.
bool executeNota(NotaReducaoZ& n, const FontesEncerrantesZ& fontes, bool* interrompida) {
    EstadoMain& m = frmMain();
    const auto passo = [&](const char* nome, const std::function<void()>& acao) {
        if (feito(n, nome)) return;
        if (passoTeste()) passoTeste()(QString::fromLatin1(nome));
        acao();
        // What the step wrote is on the disk before it counts as done (and before the note goes):
        // a mark lost with it only runs the step again.
        if (!SincronizeDiscoDaPasta(m.PastaPDV) || !SincronizeDiscoDaPasta(m.PastaDados))
            m.SystemLog(QStringLiteral("Erro em disco ao sincronizar os arquivos da redução Z (passo ") +
                        QString::fromLatin1(nome) + ')');
        if (passoTeste()) passoTeste()(QString::fromLatin1(nome) + QStringLiteral(":feito"));
        marque(n, nome);
    };
    passo("guarda", [&] { GraveArquivoTexto(ArquivoGuardaReducaoZ(), n.momento + QStringLiteral("\r\n") + n.dataHora + QStringLiteral("\r\n")); });
    // The reports that did not go on paper before the Z (it was late) go after it.
    passo("relatorios", [&] {
        if (n.modelo != m.ModeloECF) return;
        if (!n.encerrantesImpresso) imprimaControleEncerrantes(0, fontes, true);
        if (m.ModoFood && !n.mesasImpresso) imprimaMesasAbertas();
    });
    passo("encerrantes", [&] { RegistreEncerrantesReducaoZ(n.diaMovimento, n.reducao, fontes); });
    passo("estoque", [&] { GraveEstoqueFinalDoDia(n.diaMovimento); });
    passo("proximo-coo", [&] {
        if (!proximoCOOGravado(ReturnUltimoCOO_ByIdCopia(m.NumeroPDV) + 1)) RegistreProximoCOO();
    });
    passo("reprogramacao", [&] {
        if (n.modelo == m.ModeloECF) ProgrameImpressoraFiscalAposReducaoZ();
    });
    bool registrado = true;
    passo("dia", [&] {
        int32_t chave = RegistreMovimentoDoDia(n.diaRegistro, n.reducao, false, n.coo, n.contador, n.gt);
        // A day already stored (this step ran before the stop) counts as written.
        if (chave < 1 && ExisteReducaoZ(n.diaRegistro)) chave = 1;
        const QString numero = QString::number(n.reducao);
        if (chave >= 1) {
            logZ(QStringLiteral(". DADOS DA REDUÇÃO ") + numero + QStringLiteral(" GERADOS COM SUCESSO!"));
            m.CaixaLog(0, QStringLiteral("DADOS DA REDUÇÃO ") + numero + QStringLiteral(" GERADOS COM SUCESSO!"));
        } else {
            registrado = false;
            logZ(QStringLiteral(". ERRO AO GERAR DADOS DA REDUÇÃO ") + numero + QStringLiteral("!"));
            m.CaixaLog(0, QStringLiteral("ERRO AO GERAR DADOS DA REDUÇÃO ") + numero + QStringLiteral("!"));
        }
    });
    // The last reductions for the station's outside management system (files already there stay).
    passo("terceiros", [&] { ExporteReducoesZTerceiros(10); });
    // Under the PAF-ECF rules the Registros do PAF-ECF file of the Z's day, named as the day's
    // Movimento por ECF file, signed and handed to the operator.
    passo("registros", [&] {
        RegReducaoZ z;
        if (!estadoCupom().RegrasPAF || !ReturnUltimaReducaoZ_ByECF(z, m.NumeroPDV) || z.leia<"DATA">() != n.diaRegistro)
            return;
        OpcoesRegistrosPAF o;
        o.de = z.leia<"DATA">();
        o.ate = SomeDiasDiaSerial(o.de, 1);
        o.cupomIni = z.leia<"PRIMEIROCOO">();
        o.cupomFim = z.leia<"ULTIMOCOO">();
        o.ecf = m.NumeroPDV;
        o.automatico = true;
        if (!MonteNomeArquivo(m.NumeroSerieECF, DiaSerialToData(n.diaMovimento), o.nomeArquivo)) o.nomeArquivo.clear();
        QString erro, arquivo;
        if (!GereArquivoRegistrosDoPAF(o, erro, &arquivo)) {
            m.SystemLog(erro);
            MostreErro(erro);
            return;
        }
        TfrmSaveFile_Main::MostreArquivoGerado(arquivo, QFileInfo(arquivo).completeBaseName());
    });
    passo("automatica", [&] { RegistreReducaoZAutomatica(30); });
    // The Nota Fiscal Paulista file of the day, from the memories of the printer that made the Z.
    bool cat52Falhou = false;
    passo("cat52", [&] {
        if (!CAT52DaReducaoZ(n.modelo) || n.modelo != m.ModeloECF) return;
        m.ProcessandoAbrirSemBarra(QStringLiteral("Gerando arquivo digital da Nota Fiscal Paulista, aguarde..."));
        const QString dia = DiaSerialToData(n.diaMovimento);
        const uint16_t r = ImpFiscal_GereArquivoCAT52(porta(), dia, dia, 0, QString());
        m.ProcessandoFechar();
        if (r != 0) {
            ImpFiscal_MostraErro(r);
            cat52Falhou = true;
        }
    });
    // A CAT 52 failure, once shown, ends the Z's work there.
    if (!cat52Falhou) passo("aplicativo", [&] { if (n.modelo == m.ModeloECF) ImpFiscal_ProgramaIdAplicativo(); });
    QFile::remove(ArquivoReducaoZPendente());
    SincronizePastaDoArquivo(ArquivoReducaoZPendente());
    if (interrompida) *interrompida = cat52Falhou;
    return registrado;
}

}  // namespace

ServicosReducaoZGuardada& servicosReducaoZGuardada() {
    static ServicosReducaoZGuardada s;
    return s;
}

void instalePassoReducaoZGuardada(std::function<void(const QString&)> passo) { passoTeste() = std::move(passo); }

QString ArquivoGuardaReducaoZ() {
    return caminho(frmMain().PastaPDV, QStringLiteral("LASTZ-") + QString::number(frmMain().NumeroPDV) + QStringLiteral(".DT"));
}
QString NomeTravaReducaoZ() { return QStringLiteral("REDUCAOZ_") + frmMain().NumeroSerieECF.trimmed(); }
QString ArquivoLogReducaoZManual() { return caminho(frmMain().PastaLog, QStringLiteral("REDUCAOZ_MANUAL.LOG")); }
bool CAT52DaReducaoZ(int16_t modelo) {
    return frmMain().UF.trimmed().toUpper() == QLatin1String("SP") && (modelo == 27 || modelo == 28);
}
QString ArquivoReducaoZPendente() {
    return caminho(frmMain().PastaPDV, QStringLiteral("REDUCAOZ_") + QString::number(frmMain().NumeroPDV) + QStringLiteral(".PND"));
}

bool ReducaoZPermitida(bool avisar) {
    const QString guarda = ArquivoGuardaReducaoZ();
    if (QFile::exists(guarda)) {
        bool ok = false;
        const qlonglong ultimo = LeiaLinhaArquivo(guarda, 1).trimmed().toLongLong(&ok);
        if (ok && ultimo > 0) {
            const Valor agora = DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual());
            if (agora - Valor::deInteiro(ultimo) < Valor::deInteiro(14400)) {
                if (avisar) {
                    const QString linha = LeiaLinhaArquivo(guarda, 2).trimmed();
                    const QString data = linha.left(10), hora = linha.mid(10);
                    if (HoraValida(hora.left(5)) && DataValida(data))
                        MostreInformacao(QStringLiteral("ATENÇÃO\r\rÚltima REDUÇÃO Z emitida em ") + data +
                                         QStringLiteral(" às ") + hora + QStringLiteral("!\rPor razão de SEGURANÇA, o "
                                                                                       "INTERVALO MÍNIMO entre a emissão de REDUÇÕES Z é de 4 horas!"));
                    else
                        MostreInformacao(QStringLiteral("ATENÇÃO\r\rÚltima REDUÇÃO Z emitida a menos de 4 horas!\rPor razão "
                                                        "de SEGURANÇA, o INTERVALO MÍNIMO entre a emissão de REDUÇÕES Z é de 4 horas!"));
                }
                return false;
            }
        }
    }
    const QStringList c = configIni();
    QString inicio = configECF(c, "Horario INICIAL para emissao da reducao Z");
    QString fim = configECF(c, "Horario FINAL para emissao da reducao Z");
    if (minutosDoDia(inicio) < 0) inicio = QStringLiteral("21:00");
    if (minutosDoDia(fim) < 0) fim = QStringLiteral("01:00");
    const int i = minutosDoDia(inicio + QStringLiteral(":00")), f = minutosDoDia(fim + QStringLiteral(":00"));
    const int agora = minutosDoDia(ReturnHoraAtual());
    const bool permitido = f >= i ? (agora >= i && agora <= f) : (agora >= i || agora <= f);
    if (!permitido && avisar)
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rA REDUÇÃO Z só poderá ser emitida entre ") + inicio +
                         QStringLiteral("Hs e ") + fim + QStringLiteral("Hs."));
    return permitido;
}

int32_t DataUltimaReducaoZ() {
    const QString guarda = ArquivoGuardaReducaoZ();
    if (!QFile::exists(guarda)) return 0;
    const QString data = LeiaLinhaArquivo(guarda, 2).trimmed().left(10);
    return DataValida(data) ? DataToDiaSerial(data) : 0;
}

bool ImprimaLMFMesAnterior() {
    const int32_t d = DataUltimaReducaoZ();
    if (d <= 0) return true;
    const QString data = DiaSerialToData(d);
    // Month and year together: a last Z in January of one year still asks for the reading in
    // January of the next.
    if (data.mid(3, 7) == ReturnDataAtual().mid(3, 7)) return true;
    const QString inicial = QStringLiteral("01") + data.mid(2, 8);
    const QString final_ = ReturnUltimoDiaMes(data);
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    QString retorno;
    const uint16_t r = ImpFiscal_LeituraMemoriaFiscalData(porta(), inicial, final_, QChar('s'), retorno);
    comunicando({});
    if (r != 0) {
        ImpFiscal_MostraErro(r);
        return false;
    }
    return ECF_TrateRetorno(retorno, nullptr);
}

QChar DigitoConfirmacaoReducaoZ(const QString& hora) { return hora.size() >= 8 ? hora.at(7) : QChar('0'); }

ConfirmacaoReducaoZ::ConfirmacaoReducaoZ(const QString& horaCriacao) : digito_(DigitoConfirmacaoReducaoZ(horaCriacao)) {}

QString ConfirmacaoReducaoZ::instrucao() const {
    return QStringLiteral("Tecle n    \"") + digito_ + QStringLiteral("\"    para confirmar a emissão da REDUÇÃO Z ou "
                                                                    "qualquer outra tecla para retornar.");
}

int ConfirmacaoReducaoZ::tecla(int codigoTecla, const QString& texto) const {
    if (codigoTecla == Qt::Key_F4) return 0;
    const QString t = UpperCaseSemAcentos(texto);
    return t.size() == 1 && t.at(0) == digito_ ? 1 : -1;
}

ReducaoZGuardada::ReducaoZGuardada(bool abertoDaTelaVendas, int32_t caixa, FontesEncerrantesZ fontes)
    : abertoDaTelaVendas_(abertoDaTelaVendas), caixa_(caixa), fontes_(std::move(fontes)) {}

ReducaoZGuardada::~ReducaoZGuardada() { LibereReducaoZ(); }

bool ReducaoZGuardada::TraveReducaoZ() {
    if (trava_) return true;
    OpcoesTravaRede o;
    o.pasta = frmMain().PastaTemp;
    QDir().mkpath(o.pasta);
    auto t = std::make_unique<TravaArquivoControle>(NomeTravaReducaoZ(), o);
    if (!t->obtida()) return false;
    trava_ = std::move(t);
    return true;
}

void ReducaoZGuardada::LibereReducaoZ() { trava_.reset(); }

void ReducaoZGuardada::termine() {
    LibereReducaoZ();
    ECF_AtualizeContadores();
    frmMain().ProcessandoFechar();
}

// The refusals and the work on the old day that need no lock.
bool ReducaoZGuardada::preparacao() {
    EstadoMain& m = frmMain();
    const QStringList c = configIni();
    if (ligado(configECF(c, "Emitir REDUCAO Z somente quando TODOS os caixas forem fechados")) && ExisteCaixaAberto()) {
        m.ProcessandoFechar();
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rA emissão da REDUÇÃO Z será permitida SOMENTE quando TODOS os caixas "
                                        "forem FECHADOS!"));
        return false;
    }
    if (!ReducaoZPermitida(true)) return false;
    const bool contam = estadoCupom().RegrasPAF || !existeNosDadosZ(QStringLiteral("W6169RZAP.SET"));
    const bool leitura = m.Config.LeituraBombasAtiva;
    if (abertoDaTelaVendas_) {
        if (leitura) {
            if (AbastecimentoCaixaEmFechamento(caixa_) > 0) {
                m.ProcessandoFechar();
                TfrmMyTimerDialog::MostreDialogo(
                    QStringLiteral("CAIXA EM PROCESSO DE FECHAMENTO"),
                    QStringLiteral("ATENÇÃO\r\rO caixa atual está em processo de fechamento IMPEDINDO que a REDUÇÃO Z seja "
                                   "emitida! Por favor, finalize o caixa ou cancele o processo de fechamento para que o "
                                   "comando possa ser executado!"),
                    bdOk, mrOk, 0, 0, mrOk);
                return false;
            }
            if (TBDAut::instancia().ContarAbastecimentosSelecionados() > 0) {
                const QStringList partes{
                    QStringLiteral("Existem abastecimentos RESERVADOS para emissão, ou seja, outro PDV em rede está"),
                    QStringLiteral("registrando venda neste momento. É importante que NENHUM PDV esteja vendendo no"),
                    QStringLiteral("momento de emissão da REDUÇÃO Z, para que não haja duplicação na baixa dos abastecimentos"),
                    QStringLiteral("que estiverem pendentes!")};
                m.SystemLog(QStringLiteral(" "));
                for (const QString& p : partes) m.SystemLog(QStringLiteral("MENSAGEM APRESENTADA AO USUARIO: ") + p);
                m.SystemLog(QStringLiteral("MENSAGEM APRESENTADA AO USUARIO: Deseja REALMENTE prosseguir?"));
                m.ProcessandoFechar();
                const int r = MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                                    partes.join('\r') + QStringLiteral("\r\rDeseja REALMENTE prosseguir?"),
                                                    mtWarning, 0, mrNo, mbYes | mbNo);
                const QString brancos(32, ' ');
                if (r != mrYes) {
                    m.SystemLog(brancos + QStringLiteral("RESPOSTA = NAO"));
                    m.SystemLog(QStringLiteral(" "));
                    return false;
                }
                m.SystemLog(brancos + QStringLiteral("RESPOSTA = SIM"));
                m.SystemLog(QStringLiteral(" "));
                TBDAut::instancia().LiberarTodasSelecoes();
                if (TBDAut::instancia().ContarAbastecimentosSelecionados() > 0) {
                    const QString erro = QStringLiteral(
                        "Erro ao liberar abastecimentos RESERVADOS! Verifique as conexões com o banco de dados e tente "
                        "novamente! Se o problema persistir, entre em contato com a Pemu Sistemas!");
                    m.SystemLog(QStringLiteral("MENSAGEM APRESENTADA AO USUARIO: ") + erro);
                    m.ProcessandoFechar();
                    MostreInformacao(erro);
                    return false;
                }
            }
            if (contam && QdeAbastecimentosPendentes() > 0) {
                if (!reducaoZAtrasada()) {
                    m.ProcessandoFechar();
                    EmitaBipe();
                    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                              QStringLiteral("Para a emitir da REDUÇÃO Z é necessário que nenhum abastecimento "
                                                             "esteja pendente!\rDeseja realmente emitir a REDUÇÃO Z e registrar "
                                                             "a venda dos abastecimentos pendentes automaticamente neste caixa?"),
                                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
                        return false;
                }
                TBDAut::instancia().LiberarTodasSelecoes();
                if (reducaoZAtrasada() || !EmitaCuponsAbastecimentosPendentes()) {
                    m.ProcessandoFechar();
                    abastecimentosAdiados_ = true;
                    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                              QStringLiteral("NÃO foi possível realizar a venda dos abastecimentos pendentes "
                                                             "antes da REDUÇÃO Z!\rAPÓS a emissão da REDUÇÃO Z, o sistema fará a "
                                                             "venda automática dos abastecimentos pendentes neste caixa.\r"
                                                             "Deseja realmente emitir a REDUÇÃO Z?"),
                                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
                        return false;
                }
            }
        }
        // The cancelled pre-sales go through the printer before the day closes, or after a late Z.
        if (preVendasCanceladasPendentes()) {
            m.ProcessandoFechar();
            EmitaBipe();
            if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                      QStringLiteral("De acordo com a legislação do PAF/ECF, antes de emitir a REDUÇÃO Z todos "
                                                     "os registro de PRÉ-VENDAS \"CANCELADAS\" devem ser registradas e "
                                                     "canceladas automaticamente!\rDeseja realmente emitir a REDUÇÃO Z?"),
                                      mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
                return false;
            if (reducaoZAtrasada() || !emitaPreVendasCanceladas()) {
                preVendasAdiadas_ = true;
                if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                          QStringLiteral("NÃO foi possível realizar a venda e cancelamento das PRÉ-VENDAS "
                                                         "canceladas antes da REDUÇÃO Z!\rAPÓS a emissão da REDUÇÃO Z, o "
                                                         "sistema executará este processo automaticamente.\rDeseja realmente "
                                                         "emitir a REDUÇÃO Z?"),
                                          mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
                    return false;
            }
        }
    } else {
        if (contam && leitura &&
            (QdeAbastecimentosPendentes() > 0 || TBDAut::instancia().ContarAbastecimentosSelecionados() > 0)) {
            m.ProcessandoFechar();
            MostreInformacao(QStringLiteral("ATENÇÃO\r\rOs abastecimentos PENDENTES devem ser registrados ANTES da emissão "
                                            "da Redução Z.\rEfetue a venda manualmente ou, se desejar que este processo seja "
                                            "feito automaticamente, entre na tela de VENDAS do caixa e tecle \"ALT+F11\" para "
                                            "acessar este menu novamente!"));
            return false;
        }
        if (preVendasCanceladasPendentes()) {
            m.ProcessandoFechar();
            MostreInformacao(QStringLiteral("ATENÇÃO\r\rRegistros de PRÉ-VENDAS CANCELADAS devem ser registrados/cancelados "
                                            "ANTES da emissão da Redução Z.\rEste processo deve ser feito automaticamente, "
                                            "entre na tela de VENDAS do caixa e tecle \"ALT+F11\" para acessar este menu "
                                            "novamente!"));
            return false;
        }
    }
    return true;
}

bool ReducaoZGuardada::confirmacao() {
    EmitaBipe();
    TfrmReducaoZ_Confirmacao forma(ReturnHoraAtual());
    return operador().exibaModal(forma, QStringLiteral("TfrmReducaoZ_Confirmacao")) == 1;
}

bool ReducaoZGuardada::Execute() {
    EstadoMain& m = frmMain();
    if (m.ModoSimplesConsulta(true)) return false;
    // A Z whose records a stop left unfinished is finished before anything else; one the printer
    // cannot yet say it made keeps a new Z from being sent.
    ConcluaReducaoZPendente(fontes_);
    if (QFile::exists(ArquivoReducaoZPendente())) {
        MostreErro(QStringLiteral("A impressora fiscal não confirmou se a última Redução Z enviada foi emitida!\r"
                                  "Verifique a impressora e tente novamente."));
        return false;
    }
    m.ProcessandoAbrirSemBarra(QStringLiteral("Processando, aguarde..."));
    if (!preparacao()) {
        termine();
        return false;
    }
    if (!TraveReducaoZ()) {
        m.ProcessandoFechar();
        MostreInformacao(QStringLiteral("Redução Z sendo executada neste momento ou já executada para este dia!\r\r"
                                        "ATENÇÃO: Se NENHUMA Redução Z estiver sendo emitida, reinicie o computador para que "
                                        "este travamento seja DESCONSIDERADO!"));
        termine();
        return false;
    }
    QString dataMovimento;
    // The printer is read for a few seconds before the Z is asked for: the operator sees it is.
    m.ProcessandoAbrirSemBarra(QStringLiteral("Lendo a impressora fiscal para a Redução Z, aguarde..."));
    // A printer that keeps no movement date lets the clock tell it; one that failed to answer
    // stops the Z.
    const uint16_t leituraData = ImpFiscal_DataMovimento(porta(), dataMovimento);
    if (leituraData != 0 && leituraData != ResultadoECF::DataNaoInformada) {
        m.ProcessandoFechar();
        SystemLogAviso(QStringLiteral("Erro ao ler variável de DATA DO MOVIMENTO antes de emitir Leitura X final do dia "
                                      "(REDUCAO Z)."));
        termine();
        return false;
    }
    AguardeMilissegundos(1000);
    if (leituraData == ResultadoECF::DataNaoInformada) {
        dataMovimento = ReturnDataAtual();
        if (HoraToSegundos(ReturnHoraAtual()) < HoraToSegundos(QStringLiteral("02:00:01")))
            dataMovimento = SubtraiaDiasData(dataMovimento, 1);
    }
    ECF_AtualizeContadores();
    AguardeMilissegundos(1000);
    const bool paf = estadoCupom().RegrasPAF;
    const bool bicos = existeNosDadosZ(QStringLiteral("BICOS.DAT")) || existeNosDadosZ(QStringLiteral("BICOS.IDX"));
    // The month's last day: the tanks' physical stock is measured before the printer closes it, or
    // after the Z when it is late. This program keeps no requirement profile of its own: every PAF
    // station with nozzles measures.
    const bool fimDeMes = !m.ModoDFe() && paf && bicos && ReturnUltimoDiaMes(dataMovimento) == dataMovimento;
    bool estoqueTanquesAdiado = false;
    if (fimDeMes) {
        if (reducaoZAtrasada()) {
            estoqueTanquesAdiado = true;
        } else {
            m.ProcessandoFechar();
            if (!TfrmMedicaoTanques_Manual::Execute(-1)) {
                termine();
                return false;
            }
        }
    }
    // The nozzles without communication, printed before the Z, or after it when it is late.
    bool semComunicacaoAdiado = false;
    if (paf) {
        if (reducaoZAtrasada()) semComunicacaoAdiado = true;
        else imprimaSemComunicacao();
    }
    m.ProcessandoAbrirSemBarra(QStringLiteral("Iniciando processo de emissão da Redução Z, aguarde..."));
    if (paf && bicos && m.Config.LeituraBombasAtiva &&
        !existeNosDadosZ(QStringLiteral("WS61699_") + digitosVersao() + QStringLiteral(".DAT"))) {
        m.ProcessandoFechar();
        if (!ExibaLeitura(abertoDaTelaVendas_ ? caixa_ : 0, fontes_)) {
            termine();
            return false;
        }
    }
    if (!confirmacao()) {
        termine();
        return false;
    }
    const QStringList c = configIni();
    if (ligado(LeiaINI(QStringLiteral("Modulo de Vendas - Recursos Adicionais"),
                       QStringLiteral("ImprimirLeituraMemoriaFiscalAntesDaPrimeiraZDoMes"), c)) &&
        !ImprimaLMFMesAnterior()) {
        m.ProcessandoFechar();
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("A leitura da memória fiscal do mês anterior NÃO foi impressa corretamente! "
                                                 "Deseja executar a Redução Z mesmo assim?"),
                                  mtWarning, 0, mrNo, mbYes | mbNo) != mrYes) {
            m.SystemLog(QStringLiteral("Erro ao ler imprimir leitura da memória fiscal do mês anterior à redução Z."));
            termine();
            return false;
        }
    }
    m.ProcessandoAbrirSemBarra(QStringLiteral("Preparando para emitir a Redução Z, aguarde..."));
    AguardeMilissegundos(1000);
    Valor gt;
    const uint16_t leituraGT = ImpFiscal_LeGrandeTotal(porta(), gt);
    AguardeMilissegundos(1000);
    m.ProcessandoFechar();
    // The day's record carries the total read before the Z: a printer that cannot tell it does
    // not reduce, so no day is recorded with a total it never gave.
    if (leituraGT != 0) {
        const QString erro = QStringLiteral("ECF RETORNOU CÓDIGO DE ERRO \"") + QString::number(leituraGT) +
                             QStringLiteral("\" AO LER O GT (GRANDE TOTAL) ANTES DA REDUÇÃO Z. REDUÇÃO Z NÃO EMITIDA.");
        logZ(QStringLiteral(" v") + m.VersaoSistema + QStringLiteral(") ") + erro);
        m.CaixaLog(0, QStringLiteral("REDUÇÃO Z SOLICITADA MANUALMENTE PELO USUARIO - ") + erro);
        ImpFiscal_MostraErro(leituraGT);
        termine();
        return false;
    }
    // The day's closing-totalizer control goes on paper before the Z, or after it when it is late.
    const bool encerrantesImpresso =
        !reducaoZAtrasada() && imprimaControleEncerrantes(DataToDiaSerial(dataMovimento), fontes_, false);
    AguardeMilissegundos(1000);
    const bool mesasImpresso = m.ModoFood && !reducaoZAtrasada() && imprimaMesasAbertas();

    // The number this Z will carry: the printer's count before it plus one (0 when unknown).
    int32_t reducoes = -1;
    const bool contou = ImpFiscal_NumeroReducoes(porta(), reducoes) == 0 && reducoes >= 0;
    int32_t reducao = contou ? reducoes + 1 : estadoCupom().NumeroReducaoECF;
    const QString versao = QStringLiteral(" v") + m.VersaoSistema;
    // The Z is noted before it is sent, with the printer's count of reductions: a till stopped from
    // here on, or an answer lost, has the printer asked whether the Z was made.
    DadosReducaoZFeita n;
    n.diaMovimento = DataToDiaSerial(dataMovimento);
    n.diaRegistro = estadoImpressoraFiscal().DataMovimentoECF;
    n.reducao = reducao;
    n.reducoesAntes = contou ? reducoes : -1;
    n.cooAntes = cooImpressora();
    if (!contou) n.dataReducaoAntes = dataUltimaReducao();
    n.gt = gt;
    n.momento = QString::number(DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual()).parteInteira());
    n.dataHora = ReturnDataAtual() + ReturnHoraAtual();
    n.modelo = m.ModeloECF;
    n.encerrantesImpresso = encerrantesImpresso;
    n.mesasImpresso = mesasImpresso;
    if (!graveNota(n, false)) {
        m.SystemLog(QStringLiteral("Erro ao gravar a nota da redução Z ") + ArquivoReducaoZPendente());
        MostreErro(QStringLiteral("Erro em disco ao gravar o arquivo \"") + ArquivoReducaoZPendente() +
                   QStringLiteral("\". A Redução Z não foi emitida!"));
        termine();
        return false;
    }
    m.ProcessandoAbrirSemBarra(QStringLiteral("Emitindo Redução Z...\rESTE PROCESSO PODE DEMORAR ALGUNS MINUTOS - NÃO "
                                              "INTERROMPA!"));
    logZ(versao + QStringLiteral(") REDUÇAO Z MANUAL SOLICITADA."));
    m.CaixaLog(0, QStringLiteral("REDUÇÃO Z SOLICITADA MANUALMENTE PELO USUARIO - INICIANDO SUA IMPRESSÃO..."));
    comunicando(QStringLiteral("Emitindo \"Redução Z\", aguarde..."));
    if (passoTeste()) passoTeste()(QStringLiteral("reducaoz"));
    QString retorno;
    const uint16_t r = ImpFiscal_ReducaoZ(porta(), retorno);
    if (passoTeste()) passoTeste()(QStringLiteral("reducaoz:feito"));
    comunicando({});
    if (r != 0) {
        const QString erro = QStringLiteral("ECF RETORNOU CÓDIGO DE ERRO \"") + QString::number(r) + '/' + retorno +
                             QStringLiteral("\" AO IMPRIMIR REDUÇÃO Z.");
        logZ(versao + QStringLiteral(") ") + erro);
        m.CaixaLog(0, QStringLiteral("REDUÇÃO Z SOLICITADA MANUALMENTE PELO USUARIO - ") + erro);
        m.ProcessandoFechar();
        ImpFiscal_MostraErro(r);
        // A printer may close the day and lose its answer: it is asked, and a Z it made gets its
        // records; one it cannot tell about stays noted for the next start or Z.
        ConcluaReducaoZPendente(fontes_);
        termine();
        return false;
    }
    if (!ECF_TrateRetorno(retorno, nullptr)) {
        ConcluaReducaoZPendente(fontes_);
        termine();
        return false;
    }
    // A printer that could not tell its count before (none yet) tells the number it just gave.
    if (reducao <= 0 && ImpFiscal_NumeroReducoes(porta(), reducoes) == 0 && reducoes > 0) n.reducao = reducoes;
    bool modo = false;
    Valor gtReducao;
    QString dataReducao;
    ImpFiscal_ObtemDadosUltimaReducao(porta(), modo, gtReducao, n.coo, dataReducao, n.contador);
    n.momento = QString::number(DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual()).parteInteira());
    n.dataHora = ReturnDataAtual() + ReturnHoraAtual();
    logZ(QStringLiteral(". EMITIDA COM SUCESSO."));
    m.CaixaLog(0, QStringLiteral("REDUÇÃO Z SOLICITADA MANUALMENTE PELO USUARIO - FIM DE IMPRESSÃO!"));
    m.ProcessandoFechar();
    m.ProcessandoAbrirSemBarra(QStringLiteral("Gerando arquivo fiscal de movimento, aguarde...\rESTE PROCESSO PODE DEMORAR "
                                              "ALGUNS MINUTOS - NÃO INTERROMPA!"));
    bool interrompida = false;
    const bool registrado = RegistreReducaoZFeita(n, fontes_, &interrompida);
    m.ProcessandoFechar();
    // Left at once: the lock goes with the commands menu.
    if (interrompida) return registrado;

    if (abertoDaTelaVendas_ && m.Config.LeituraBombasAtiva && abastecimentosAdiados_ &&
        (estadoCupom().RegrasPAF || !existeNosDadosZ(QStringLiteral("W6169RZAP.SET"))) && QdeAbastecimentosPendentes() > 0) {
        TBDAut::instancia().LiberarTodasSelecoes();
        if (!EmitaCuponsAbastecimentosPendentes()) {
            MostreErro(QStringLiteral("ATENÇÃO - NÃO foi possível realizar a venda dos abastecimentos pendentes após da "
                                      "REDUÇÃO Z! Efetue manualmente!"));
            termineProgramaZ();
            return registrado;
        }
    }
    if (fimDeMes && estoqueTanquesAdiado && !TfrmMedicaoTanques_Manual::Execute(-1)) {
        MostreErro(QStringLiteral("ATENÇÃO - NÃO foi possível realizar o registro de estoque físico dos tanques!"));
        termineProgramaZ();
        return registrado;
    }
    if (paf && semComunicacaoAdiado) imprimaSemComunicacao();
    if (abertoDaTelaVendas_ && preVendasAdiadas_ && preVendasCanceladasPendentes() && !emitaPreVendasCanceladas()) {
        MostreErro(QStringLiteral("ATENÇÃO - NÃO foi possível realizar a venda/cancelamento dos registro de PRÉ-VENDAS "
                                  "pendentes após a REDUÇÃO Z! Efetue manualmente!"));
        termineProgramaZ();
        return registrado;
    }
    LibereReducaoZ();
    if (VerifiqueVolumeRemanescente()) {
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("Redução Z emitida com sucesso!\r\rComo a Redução Z foi emitida após "
                                                        "o horário limite (02:00hs), o sistema será finalizado "
                                                        "automaticamente para que um novo dia de movimento seja iniciado."),
                                         bdOk, mrOk, 0, 0, mrOk);
        termineProgramaZ();
        return registrado;
    }
    termine();
    // The day is closed on paper: the operator is told so, and told when its record failed.
    MostreInformacao(registrado ? QStringLiteral("Redução Z emitida com sucesso!")
                                : QStringLiteral("Redução Z emitida!\r\rERRO AO GERAR DADOS DA REDUÇÃO ") +
                                      QString::number(n.reducao) + QStringLiteral("!"));
    return registrado;
}

bool RegistreReducaoZFeita(const DadosReducaoZFeita& dados, const FontesEncerrantesZ& fontes, bool* interrompida) {
    if (!graveNota(dados, true)) frmMain().SystemLog(QStringLiteral("Erro ao gravar a nota da redução Z ") + ArquivoReducaoZPendente());
    NotaReducaoZ n;
    static_cast<DadosReducaoZFeita&>(n) = dados;
    return executeNota(n, fontes, interrompida);
}

bool ConcluaReducaoZPendente(const FontesEncerrantesZ& fontes) {
    NotaReducaoZ n;
    if (!QFile::exists(ArquivoReducaoZPendente())) return true;
    EstadoMain& m = frmMain();
    if (!leiaNota(n)) {
        m.SystemLog(QStringLiteral("Nota da redução Z incompleta descartada: ") + ArquivoReducaoZPendente());
        QFile::remove(ArquivoReducaoZPendente());
        return false;
    }
    if (!n.confirmada) {
        switch (confiraEnvio(n)) {
        case EnvioReducaoZ::Incerta:
            m.SystemLog(QStringLiteral("Redução Z enviada à impressora sem confirmação: a impressora não informou se a "
                                       "emitiu; a nota ") + ArquivoReducaoZPendente() + QStringLiteral(" foi mantida."));
            return false;
        case EnvioReducaoZ::NaoFeita:
            m.SystemLog(QStringLiteral("Redução Z enviada à impressora sem confirmação não foi emitida; nota descartada."));
            QFile::remove(ArquivoReducaoZPendente());
            SincronizePastaDoArquivo(ArquivoReducaoZPendente());
            return true;
        case EnvioReducaoZ::Feita:
            logZ(QStringLiteral(". EMITIDA COM SUCESSO."));
            m.CaixaLog(0, QStringLiteral("REDUÇÃO Z SOLICITADA MANUALMENTE PELO USUARIO - FIM DE IMPRESSÃO!"));
            break;
        }
    }
    m.SystemLog(QStringLiteral("Concluindo registros da redução Z ") + QString::number(n.reducao) +
                QStringLiteral(" interrompidos."));
    return executeNota(n, fontes, nullptr);
}
