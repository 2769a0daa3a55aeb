#include "data/automacao/simulador_automacao.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/automacao/esquema_automacao.h"
#include "data/consulta.h"
#include "data/records/layouts_automacao.h"
#include "data/transacao.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QThread>

bool SimuladorAutomacao::abra(const QString& banco, const QString& usuario, const QString& senha) {
    if (!CrieBancoAutomacao(banco, usuario, senha, &erro_)) return false;
    // A remote database ("host/port:path") leaves the states file to a module on that host.
    if (!banco.contains(':') || QFileInfo(banco).isAbsolute()) pastaDados = QFileInfo(banco).absolutePath();
    // A local database lives in <module>/AUTOMACAO/DATA/, the module's state beside it.
    if (arquivoBicos.isEmpty() && !pastaDados.isEmpty())
        arquivoBicos = QDir::cleanPath(pastaDados + QStringLiteral("/../SIMULADO/BICOS.TXT"));
    conexao_.BancoDados = banco;
    conexao_.Usuario = usuario;
    conexao_.Senha = senha;
    if (conexao_.conecte()) return true;
    erro_ = conexao_.erro().texto();
    return false;
}

void SimuladorAutomacao::registre(const QString& linha) {
    if (diario.isEmpty()) return;
    anexeLinha(diario, relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz ")) + linha);
}

bool SimuladorAutomacao::precoDaBomba(const QString& bico, Valor& ppl) const {
    // A price a terminal had set for a payment form stands until the tills send another.
    if (const auto d = precosDiferenciados_.constFind(bico.trimmed()); d != precosDiferenciados_.constEnd()) {
        ppl = *d;
        return true;
    }
    if (precoBomba && precoBomba(bico, ppl) && ppl > Valor()) return true;
    const auto it = precos_.constFind(bico.trimmed());
    if (it == precos_.constEnd()) return false;
    ppl = *it;
    return true;
}

bool SimuladorAutomacao::dadosLivroBico(const QString& bico, Abastecimento& a) const {
    QStringList linhas;
    if (arquivoBicos.isEmpty() || !CarregueArquivoTexto(arquivoBicos, linhas)) return false;
    for (const QString& linha : linhas) {
        const QStringList c = linha.split(QLatin1Char('|'));
        if (c.size() != 4 || c[0].trimmed().compare(bico.trimmed(), Qt::CaseInsensitive) != 0) continue;
        bool ok[3] = {};
        const int32_t bicoLmc = c[1].trimmed().toInt(&ok[0]), tanque = c[2].trimmed().toInt(&ok[1]),
                      combustivel = c[3].trimmed().toInt(&ok[2]);
        if (!ok[0] || !ok[1] || !ok[2]) return false;
        a.bicoLmc = bicoLmc;
        a.tanqueLmc = tanque;
        a.combustivel = combustivel;
        return true;
    }
    return false;
}

int32_t SimuladorAutomacao::abasteca(const Abastecimento& pedido) {
    erro_.clear();
    // A pump charges its own price, as it stands when the nozzle is hung up; a price a terminal
    // asked for the nozzle's next fueling, and the module applied, is that price.
    Abastecimento a = pedido;
    if (a.bicoLmc == 0 && a.tanqueLmc == 0 && a.combustivel == 0) dadosLivroBico(a.bico, a);
    // A database without the requests' table has none to serve: the pump fuels all the same.
    PedidoPreco pedidoPreco;
    if (!a.bico.trimmed().isEmpty()) leiaPedidoPrecoAplicado(a.bico, pedidoPreco);
    if (a.ppl <= Valor() && pedidoPreco.id > 0) a.ppl = pedidoPreco.ppl;
    if (a.ppl <= Valor() && !a.bico.trimmed().isEmpty() && !precoDaBomba(a.bico, a.ppl)) {
        erro_ = QStringLiteral("bomba sem preço (bico %1)").arg(a.bico.trimmed());
        return 0;
    }
    // A preset stops the pump at its amount: the litres are what that amount buys.
    if (a.preset > 0 && a.valor > Valor() && a.ppl > Valor()) a.volume = ArredondeValor(3, a.valor.divididoPor(a.ppl));
    ++abastecimentos_;
    const int ponto = pontoDoBico(a.bico);
    if (ponto > 0) definaEstadoPonto(ponto, 5);
    if (falharNoAbastecimento > 0 && abastecimentos_ == falharNoAbastecimento) {
        erro_ = QStringLiteral("falha simulada no abastecimento %1").arg(abastecimentos_);
        if (ponto > 0) definaEstadoPonto(ponto, 6);  // stopped while filling
        return 0;
    }
    if (a.bico.trimmed().isEmpty() || a.volume <= Valor() || a.ppl <= Valor()) {
        erro_ = QStringLiteral("abastecimento sem bico, volume ou preço");
        return 0;
    }
    // A till marking its change at the same moment makes the engine refuse one of the two; a pump
    // records its fueling all the same, so the conflict is tried again.
    long codigoErro = 0;
    const auto registre = [&]() -> int32_t {
        Transacao t(&conexao_);
        t.EsperaBloqueio = true;
        Consulta q(&conexao_, &t);
        const auto falhe = [&](const Consulta& c) {
            erro_ = c.erro().texto();
            codigoErro = c.erro().codigo;
            t.desfaca();
            return 0;
        };
        if (!t.inicie()) {
            erro_ = t.erro().texto();
            return 0;
        }
        // The nozzle's totalizer moves by the volume, in the same transaction as the fueling.
        // Only a new nozzle is inserted; an existing one keeps its totalizer.
        q.definaSQL(QStringLiteral("MERGE INTO POSICAO_BICO P USING RDB$DATABASE ON P.BICO = :BICO "
                                   "WHEN NOT MATCHED THEN INSERT (BICO, ENCERRANTE, ENCERRANTE_LINHA) VALUES (:BICO, 0, 0)"));
        q.parametro(QStringLiteral("BICO"), a.bico);
        if (!q.execute()) return falhe(q);
        q.definaSQL(QStringLiteral("UPDATE POSICAO_BICO SET ENCERRANTE = ENCERRANTE + :VOLUME, "
                                   "ENCERRANTE_LINHA = ENCERRANTE_LINHA + :VOLUME WHERE BICO = :BICO "
                                   "RETURNING ENCERRANTE"));
        q.parametro(QStringLiteral("VOLUME"), a.volume);
        q.parametro(QStringLiteral("BICO"), a.bico);
        if (!q.execute()) return falhe(q);
        const Valor final = q.campo(QStringLiteral("ENCERRANTE")).valor();
        // A preset's fueling takes the preset's key, drawn from the fuelings' generator when it
        // was paid.
        int32_t id = a.preset;
        if (id <= 0) {
            q.definaSQL(QStringLiteral("SELECT NEXT VALUE FOR GEN_ABASTECIMENTOS AS ID FROM RDB$DATABASE"));
            if (!q.abra()) return falhe(q);
            id = q.campo(QStringLiteral("ID")).inteiro();
            q.feche();
        }
        const QDateTime agora = relogio().agora();
        const Valor valor = a.preset > 0 && a.valor > Valor() ? a.valor : ArredondeValor(2, a.volume.vezes(a.ppl));
        // What the terminal already took for it: a preset's payment row carries its key.
        Valor pago;
        if (a.preset > 0) {
            q.definaSQL(QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) AS PAGO FROM ABASTECIMENTOS_PGTO WHERE INDEXFIELD = :ID"));
            q.parametro(QStringLiteral("ID"), id);
            if (!q.abra()) return falhe(q);
            pago = q.campo(QStringLiteral("PAGO")).valor();
            q.feche();
        }
        // Paid at the terminal: the paid mark, and whether a balance is left, as the terminals write it.
        const QString status = pago > Valor() ? (pago < valor ? QStringLiteral("91200000000000") : QStringLiteral("91100000000000"))
                                              : QStringLiteral("90000000000000");
        q.definaSQL({QStringLiteral("INSERT INTO ABASTECIMENTOS (INDEXFIELD, DELETED, ORIGEM, DATA, HORA, BICO, PPL, "
                                    "VOLUME, VALOR, ENCERRANTE, ENCERRANTE_INICIAL, CODIGO_VENDEDOR, CHAVE_ABASTECIMENTO, "
                                    "PPL_ORIGINAL, VALOR_ORIGINAL, PDV_SELECAO, STATUS, BICO_LMC, TANQUE_LMC, COMBUSTIVEL, "
                                    "MODALIDADE_PGTO, VALOR_PAGO)"),
                     // A fueling nobody paid at the pump, as the module writes it.
                     QStringLiteral("VALUES (:ID, 'F', 1, :DATA, :HORA, :BICO, :PPL, :VOLUME, :VALOR, :FINAL, :INICIAL, "
                                    ":VENDEDOR, :CHAVE, :PPL, :VALOR, 0, :STATUS, :BICO_LMC, :TANQUE_LMC, :COMBUSTIVEL, "
                                    ":MODALIDADE, :PAGO)")});
        q.parametro(QStringLiteral("ID"), id);
        q.parametro(QStringLiteral("DATA"), ReturnDiaSerialHoje());
        q.parametro(QStringLiteral("HORA"), agora.time().hour() * 60 + agora.time().minute());
        q.parametro(QStringLiteral("BICO"), a.bico);
        q.parametro(QStringLiteral("PPL"), a.ppl);
        q.parametro(QStringLiteral("VOLUME"), a.volume);
        q.parametro(QStringLiteral("VALOR"), valor);
        q.parametro(QStringLiteral("FINAL"), final);
        q.parametro(QStringLiteral("INICIAL"), final - a.volume);
        q.parametro(QStringLiteral("VENDEDOR"), a.vendedor);
        q.parametro(QStringLiteral("STATUS"), status);
        q.parametro(QStringLiteral("BICO_LMC"), a.bicoLmc);
        q.parametro(QStringLiteral("TANQUE_LMC"), a.tanqueLmc);
        q.parametro(QStringLiteral("COMBUSTIVEL"), a.combustivel);
        q.parametro(QStringLiteral("MODALIDADE"), pedidoPreco.id > 0 ? pedidoPreco.modalidade.left(3) : QString());
        q.parametro(QStringLiteral("PAGO"), pago);
        // The key ties the fueling to the pump's own record: day, nozzle position and id.
        q.parametro(QStringLiteral("CHAVE"), int64_t(ReturnDiaSerialHoje()) * 100000000LL + id);
        if (!q.execute()) return falhe(q);
        if (a.preset > 0) {
            // Only a preset still waiting: one fuelled already is never fuelled twice.
            q.definaSQL(QStringLiteral("UPDATE VERUZID_PRESET SET ABASTECIMENTO_ID = :ID, STATUS = 'F' "
                                       "WHERE PRESET_ID = :ID AND ABASTECIMENTO_ID = 0"));
            q.parametro(QStringLiteral("ID"), id);
            if (!q.execute()) return falhe(q);
            if (q.linhasAfetadas() != 1) {
                erro_ = QStringLiteral("preset %1 não está mais à espera").arg(id);
                t.desfaca();
                return 0;
            }
        }
        if (pedidoPreco.id > 0) {
            // The price request served its fueling.
            q.definaSQL(QStringLiteral("UPDATE VERUZID_PPL_MODPG SET ABASTECIMENTO_ID = :ID, DATAHORA_CAPTURA = :AGORA, "
                                       "VALOR_ABASTECIMENTO = :VALOR WHERE INDEXFIELD = :PEDIDO AND ABASTECIMENTO_ID = 0"));
            q.parametro(QStringLiteral("ID"), id);
            q.parametro(QStringLiteral("AGORA"), ReturnSegundosAgora());
            q.parametro(QStringLiteral("VALOR"), valor);
            q.parametro(QStringLiteral("PEDIDO"), pedidoPreco.id);
            if (!q.execute()) return falhe(q);
        }
        // The change marker tells the tills to reload their lists.
        q.definaSQL({QStringLiteral("UPDATE OR INSERT INTO ATIVIDADE (TIPO, ULT_ALTERACAO, DATA, HORA)"),
                     QStringLiteral("VALUES (0, :CODIGO, :DATA, :HORA) MATCHING (TIPO)")});
        q.parametro(QStringLiteral("CODIGO"), int64_t(id) + 100000000000LL);
        q.parametro(QStringLiteral("DATA"), ReturnDiaSerialHoje());
        q.parametro(QStringLiteral("HORA"), agora.time().msecsSinceStartOfDay() / 1000);
        if (!q.execute()) return falhe(q);
        if (!t.confirme()) {
            erro_ = t.erro().texto();
            codigoErro = t.erro().codigo;
            t.desfaca();
            return 0;
        }
        return id;
    };
    constexpr long ConflitoDeAtualizacao = 335544336;
    for (int tentativa = 0;; ++tentativa) {
        codigoErro = 0;
        const int32_t id = registre();
        if (id > 0 || codigoErro != ConflitoDeAtualizacao || tentativa == 4) {
            if (ponto > 0) definaEstadoPonto(ponto, id > 0 ? 4 : 6);
            return id;
        }
        erro_.clear();
    }
}

bool SimuladorAutomacao::leiaPedidoPrecoAplicado(const QString& bico, PedidoPreco& pedido) {
    pedido = PedidoPreco();
    Transacao t(&conexao_);
    t.SomenteLeitura = true;
    Consulta q(&conexao_, &t);
    q.definaSQL(QStringLiteral("SELECT FIRST 1 INDEXFIELD, PPL_BICO, MODALIDADE_PGTO FROM VERUZID_PPL_MODPG "
                               "WHERE BICO_HEXA = :BICO AND STATUS = 'A' AND ABASTECIMENTO_ID = 0 ORDER BY INDEXFIELD DESC"));
    q.parametro(QStringLiteral("BICO"), bico.trimmed());
    if (!q.abra() || q.eof()) return false;
    pedido.id = q.campo(QStringLiteral("INDEXFIELD")).inteiro();
    pedido.ppl = q.campo(QStringLiteral("PPL_BICO")).valor();
    pedido.modalidade = q.campo(QStringLiteral("MODALIDADE_PGTO")).texto().trimmed();
    if (pedido.ppl <= Valor()) pedido = PedidoPreco();
    return true;
}

bool SimuladorAutomacao::leiaPresetsEsperando(const QString& bico, QList<PresetEsperando>& presets) {
    presets.clear();
    Transacao t(&conexao_);
    t.SomenteLeitura = true;
    Consulta q(&conexao_, &t);
    QStringList sql{QStringLiteral("SELECT PRESET_ID, BICO_HEXA, CODIGO_VENDEDOR, VALOR_PRESET FROM VERUZID_PRESET"),
                    QStringLiteral("WHERE ABASTECIMENTO_ID = 0 AND (STATUS = '?' OR STATUS = 'A')")};
    if (!bico.isEmpty()) sql << QStringLiteral("AND BICO_HEXA = :BICO");
    sql << QStringLiteral("ORDER BY PRESET_ID");
    q.definaSQL(sql);
    if (!bico.isEmpty()) q.parametro(QStringLiteral("BICO"), bico.trimmed());
    if (!q.abra()) {
        erro_ = q.erro().texto();
        return false;
    }
    for (; !q.eof(); q.proximo())
        presets.append({q.campo(QStringLiteral("PRESET_ID")).inteiro(), q.campo(QStringLiteral("BICO_HEXA")).texto().trimmed(),
                        q.campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro(), q.campo(QStringLiteral("VALOR_PRESET")).valor()});
    return true;
}

int32_t SimuladorAutomacao::abastecaPreset(const PresetEsperando& preset) {
    Abastecimento a;
    a.bico = preset.bico;
    a.vendedor = preset.vendedor;
    a.preset = preset.id;
    a.valor = preset.valor;
    const int32_t id = abasteca(a);
    registre(QStringLiteral("PRESET ") + QString::number(preset.id) + QLatin1Char(' ') + preset.bico + QLatin1Char(' ') +
             ValorToTexto(preset.valor) + (id > 0 ? QStringLiteral(" ABASTECIDO") : QStringLiteral(" FALHOU ") + erro_));
    return id;
}

int32_t SimuladorAutomacao::abastecaPreset(const QString& bico) {
    erro_.clear();
    QList<PresetEsperando> presets;
    if (!leiaPresetsEsperando(bico, presets)) return 0;
    if (presets.isEmpty()) {
        erro_ = QStringLiteral("nenhum preset à espera no bico %1").arg(bico.trimmed());
        return 0;
    }
    return abastecaPreset(presets.first());
}

int SimuladorAutomacao::atendaPresets() {
    erro_.clear();
    QList<PresetEsperando> presets;
    if (!leiaPresetsEsperando(QString(), presets)) return -1;
    QSet<int32_t> vistos;
    int abastecidos = 0;
    for (const PresetEsperando& p : presets) {
        vistos.insert(p.id);
        // Taken at the second look: the price its payment asked has reached the module by then.
        if (!presetsVistos_.contains(p.id)) continue;
        if (abastecaPreset(p) > 0) ++abastecidos;
    }
    presetsVistos_ = vistos;
    return abastecidos;
}

int SimuladorAutomacao::pontoDoBico(const QString& bico) const {
    const auto it = pontos_.constFind(bico.trimmed());
    if (it != pontos_.constEnd()) return *it;
    bool ok = false;
    const int ponto = bico.trimmed().toInt(&ok);
    return ok && ponto > 0 ? ponto : 0;
}

bool SimuladorAutomacao::definaPonto(const QString& bico, int ponto) {
    if (bico.trimmed().isEmpty() || ponto <= 0 || ponto > 99999) {
        erro_ = QStringLiteral("ponto inválido");
        return false;
    }
    pontos_[bico.trimmed()] = ponto;
    if (!estadosPontos_.contains(ponto)) return definaEstadoPonto(ponto, 1);
    return true;
}

bool SimuladorAutomacao::inicieAbastecimento(const QString& bico) {
    const int ponto = pontoDoBico(bico);
    if (ponto <= 0) {
        erro_ = QStringLiteral("bico sem ponto de abastecimento");
        return false;
    }
    return definaEstadoPonto(ponto, 5);
}

bool SimuladorAutomacao::definaEstadoPonto(int ponto, int codigo) {
    if (ponto <= 0 || ponto > 99999) {
        erro_ = QStringLiteral("ponto inválido");
        return false;
    }
    estadosPontos_[ponto] = codigo;
    return graveEstadosPontos();
}

bool SimuladorAutomacao::graveEstadosPontos() {
    if (pastaDados.isEmpty()) return true;
    QByteArray conteudo;
    for (auto it = estadosPontos_.constBegin(); it != estadosPontos_.constEnd(); ++it) {
        RegStatusBomba r;
        r.grave<"PONTO">(QString::number(it.key()));
        r.grave<"STATUS">(int32_t(it.value()));
        conteudo += r.bytes();
    }
    // Whole at once: a till reading it meanwhile finds the old states or the new ones.
    QString erro;
    if (SubstituaArquivo(caminho(pastaDados, QStringLiteral("STATUS_BOMBAS.PEMU")), conteudo, &erro)) return true;
    erro_ = erro;
    return false;
}

bool SimuladorAutomacao::definaEncerrante(const QString& bico, Valor encerrante) {
    Transacao t(&conexao_);
    Consulta q(&conexao_, &t);
    q.definaSQL(QStringLiteral("UPDATE OR INSERT INTO POSICAO_BICO (BICO, ENCERRANTE) VALUES (:BICO, :ENCERRANTE) "
                               "MATCHING (BICO)"));
    q.parametro(QStringLiteral("BICO"), bico);
    q.parametro(QStringLiteral("ENCERRANTE"), encerrante);
    if (q.execute() && t.confirme()) return true;
    erro_ = (q.erro().vazio() ? t.erro() : q.erro()).texto();
    return false;
}

namespace {

Valor agoraSegundos() {
    const QDateTime agora = relogio().agora();
    return DataHoraToSegundos(agora.toString(QStringLiteral("dd/MM/yyyy")), agora.toString(QStringLiteral("HH:mm:ss")));
}

}  // namespace

// The module runs beside its database: its stamps of a nozzle's interruption are that machine's
// clock, which the tills read through the database's own clock.
Valor SimuladorAutomacao::agoraNoServidor() {
    Transacao t(&conexao_);
    Consulta q(&conexao_, &t);
    q.definaSQL(QStringLiteral("select current_date, current_time from rdb$database"));
    if (!q.abra() || q.eof()) return agoraSegundos();
    const Valor agora = DataHoraToSegundos(q.campo(QStringLiteral("CURRENT_DATE")).texto(),
                                           q.campo(QStringLiteral("CURRENT_TIME")).texto().left(8));
    q.feche();
    t.confirme();
    return agora;
}

bool SimuladorAutomacao::percaComunicacao(int32_t numero, const QString& bico) {
    const Valor agora = agoraNoServidor();
    Transacao t(&conexao_);
    Consulta q(&conexao_, &t);
    // One open interruption a nozzle: a second loss before the return is the same one.
    q.definaSQL(QStringList{
        QStringLiteral("INSERT INTO MONITOR_ATV (INDEXFIELD, NUMERO, DH_ENTRADA, VALOR_ENTRADA)"),
        QStringLiteral("SELECT NEXT VALUE FOR GEN_MONITOR_ATV, :NUMERO, :AGORA, COALESCE((SELECT ENCERRANTE FROM POSICAO_BICO "
                       "WHERE BICO = :BICO), 0)"),
        QStringLiteral("FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MONITOR_ATV WHERE NUMERO = :NUMERO AND "
                       "DH_ENTRADA > 0 AND DH_SAIDA = 0)")});
    q.parametro(QStringLiteral("NUMERO"), numero);
    q.parametro(QStringLiteral("AGORA"), agora);
    q.parametro(QStringLiteral("BICO"), bico);
    if (q.execute() && t.confirme()) return true;
    erro_ = (q.erro().vazio() ? t.erro() : q.erro()).texto();
    return false;
}

bool SimuladorAutomacao::retomeComunicacao(int32_t numero, const QString& bico) {
    const Valor agora = agoraNoServidor();
    Transacao t(&conexao_);
    Consulta q(&conexao_, &t);
    q.definaSQL(QStringList{
        QStringLiteral("UPDATE MONITOR_ATV SET DH_SAIDA = :AGORA, VALOR_SAIDA = COALESCE((SELECT ENCERRANTE FROM "
                       "POSICAO_BICO WHERE BICO = :BICO), 0)"),
        QStringLiteral("WHERE NUMERO = :NUMERO AND DH_ENTRADA > 0 AND DH_SAIDA = 0")});
    q.parametro(QStringLiteral("NUMERO"), numero);
    q.parametro(QStringLiteral("AGORA"), agora);
    q.parametro(QStringLiteral("BICO"), bico);
    if (q.execute() && t.confirme()) return true;
    erro_ = (q.erro().vazio() ? t.erro() : q.erro()).texto();
    return false;
}

int SimuladorAutomacao::mova() {
    Transacao t(&conexao_);
    t.EsperaBloqueio = true;
    Consulta q(&conexao_, &t);
    q.definaSQL(QStringLiteral("INSERT INTO ABASTECIMENTOS_HISTORICO SELECT * FROM ABASTECIMENTOS WHERE DELETED = 'T'"));
    if (!t.inicie() || !q.execute()) {
        erro_ = q.erro().texto();
        t.desfaca();
        return -1;
    }
    const int movidos = q.linhasAfetadas();
    q.definaSQL(QStringLiteral("DELETE FROM ABASTECIMENTOS WHERE DELETED = 'T'"));
    if (!q.execute() || q.linhasAfetadas() != movidos || !t.confirme()) {
        erro_ = q.erro().vazio() ? QStringLiteral("historico divergente") : q.erro().texto();
        t.desfaca();
        return -1;
    }
    return movidos;
}

int SimuladorAutomacao::atendaPrecosDiferenciados() {
    erro_.clear();
    Transacao t(&conexao_);
    Consulta q(&conexao_, &t);
    q.definaSQL(QStringLiteral("SELECT INDEXFIELD, BICO_HEXA, PPL_BICO FROM VERUZID_PPL_MODPG WHERE STATUS = '?' ORDER BY INDEXFIELD"));
    if (!q.abra()) {
        erro_ = q.erro().texto();
        return -1;
    }
    struct Pedido {
        int32_t id;
        QString bico;
        Valor ppl;
    };
    QList<Pedido> pedidos;
    for (; !q.eof(); q.proximo())
        pedidos.append({q.campo(QStringLiteral("INDEXFIELD")).inteiro(), q.campo(QStringLiteral("BICO_HEXA")).texto().trimmed(),
                        q.campo(QStringLiteral("PPL_BICO")).valor()});
    q.feche();
    for (const Pedido& p : pedidos) {
        const bool aplica = !recusarPrecos && !p.bico.isEmpty() && p.ppl > Valor();
        if (aplica) {
            q.definaSQL(QStringLiteral("UPDATE POSICAO_BICO SET PPL = :PPL WHERE BICO = :BICO"));
            q.parametro(QStringLiteral("PPL"), p.ppl);
            q.parametro(QStringLiteral("BICO"), p.bico);
            if (!q.execute()) break;
        }
        q.definaSQL(QStringLiteral("UPDATE VERUZID_PPL_MODPG SET STATUS = :STATUS, DATAHORA_PPL = :AGORA WHERE INDEXFIELD = :ID"));
        q.parametro(QStringLiteral("STATUS"), aplica ? QStringLiteral("A") : QStringLiteral("R"));
        q.parametro(QStringLiteral("AGORA"), aplica ? ReturnSegundosAgora() : Valor());
        q.parametro(QStringLiteral("ID"), p.id);
        if (!q.execute()) break;
    }
    if (!q.erro().vazio() || !t.confirme()) {
        erro_ = q.erro().vazio() ? t.erro().texto() : q.erro().texto();
        t.desfaca();
        return -1;
    }
    for (const Pedido& p : pedidos) {
        const bool aplica = !recusarPrecos && !p.bico.isEmpty() && p.ppl > Valor();
        if (aplica) precosDiferenciados_[p.bico] = p.ppl;
        registre(QStringLiteral("PRECODIF ") + QString::number(p.id) + QLatin1Char(' ') + p.bico + QLatin1Char(' ') +
                 ValorToTexto3Dec(p.ppl) + (aplica ? QStringLiteral(" APLICADO") : QStringLiteral(" RECUSADO")));
    }
    return int(pedidos.size());
}

bool SimuladorAutomacao::execute(const QString& linha) {
    const QStringList p = linha.simplified().split(' ', Qt::SkipEmptyParts);
    if (p.isEmpty()) return true;
    if (atrasoMs > 0) QThread::msleep(ulong(atrasoMs));
    const QString comando = p[0].toUpper();
    bool ok = false;
    QString resultado;
    if (comando == QLatin1String("ABASTECER") && (p.size() == 3 || p.size() == 4)) {
        bool okVolume = false, okVendedor = true;
        Abastecimento a;
        a.bico = p[1];
        a.volume = TextoToValor3Dec(p[2], &okVolume);
        if (p.size() == 4) a.vendedor = p[3].toInt(&okVendedor);
        int32_t id = 0;
        if (!okVolume) erro_ = QStringLiteral("volume inválido");
        // A price given here would be one no pump charges: the old form is refused, not obeyed.
        else if (!okVendedor) erro_ = QStringLiteral("vendedor inválido (o preço é o da bomba: PRECO bico valor)");
        else id = abasteca(a);
        ok = id > 0;
        resultado = ok ? QStringLiteral("OK ") + QString::number(id) : QStringLiteral("ERRO ") + erro_;
    } else if (comando == QLatin1String("PRESET") && p.size() == 2) {
        const int32_t id = abastecaPreset(p[1]);
        ok = id > 0;
        resultado = ok ? QStringLiteral("OK ") + QString::number(id) : QStringLiteral("ERRO ") + erro_;
    } else if (comando == QLatin1String("PRECOSDIF") && p.size() == 1) {
        const int n = atendaPrecosDiferenciados();
        ok = n >= 0;
        resultado = ok ? QStringLiteral("OK ") + QString::number(n) : QStringLiteral("ERRO ") + erro_;
    } else if (comando == QLatin1String("PRECO") && p.size() == 3) {
        bool okValor = false;
        const Valor v = TextoToValor3Dec(p[2], &okValor);
        ok = okValor && v > Valor();
        if (ok) precos_[p[1]] = v;
        else erro_ = QStringLiteral("preço inválido");
        resultado = ok ? QStringLiteral("OK") : QStringLiteral("ERRO ") + erro_;
    } else if (comando == QLatin1String("ENCERRANTE") && p.size() == 3) {
        bool okValor = false;
        const Valor v = TextoToValor3Dec(p[2], &okValor);
        ok = okValor && definaEncerrante(p[1], v);
        resultado = ok ? QStringLiteral("OK") : QStringLiteral("ERRO ") + erro_;
    } else if ((comando == QLatin1String("SEMCOMUNICACAO") || comando == QLatin1String("COMUNICACAO")) && p.size() == 3) {
        bool okNumero = false;
        const int32_t numero = p[1].toInt(&okNumero);
        if (!okNumero || numero <= 0) erro_ = QStringLiteral("bico inválido");
        else ok = comando == QLatin1String("SEMCOMUNICACAO") ? percaComunicacao(numero, p[2]) : retomeComunicacao(numero, p[2]);
        resultado = ok ? QStringLiteral("OK") : QStringLiteral("ERRO ") + erro_;
    } else if (comando == QLatin1String("INICIAR") && p.size() == 2) {
        ok = inicieAbastecimento(p[1]);
        resultado = ok ? QStringLiteral("OK") : QStringLiteral("ERRO ") + erro_;
    } else if ((comando == QLatin1String("PONTO") || comando == QLatin1String("ESTADO")) && p.size() == 3) {
        bool okNumero = false;
        const int numero = p[2].toInt(&okNumero);
        if (!okNumero) erro_ = QStringLiteral("número inválido");
        else if (comando == QLatin1String("PONTO")) ok = definaPonto(p[1], numero);
        else ok = definaEstadoPonto(p[1].toInt(), numero);
        resultado = ok ? QStringLiteral("OK") : QStringLiteral("ERRO ") + erro_;
    } else if (comando == QLatin1String("MOVER") && p.size() == 1) {
        const int n = mova();
        ok = n >= 0;
        resultado = ok ? QStringLiteral("OK ") + QString::number(n) : QStringLiteral("ERRO ") + erro_;
    } else {
        erro_ = QStringLiteral("comando desconhecido");
        resultado = QStringLiteral("ERRO ") + erro_;
    }
    registre(linha.simplified() + QStringLiteral(" -> ") + resultado);
    return ok;
}
