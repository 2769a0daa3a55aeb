#include "pumps/tanks/medicao_automatica.h"

#include "common/campos.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "pumps/tanks/forms/frmmedicaotanques_executando.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "server/links/medidor/protocolo_medidor.h"
#include "registry/nozzles/listas_bicos.h"

#include <algorithm>

Valor VolumeAbastecimentosPendentesDoTanque(int32_t tanque) {
    if (!frmMain().BDAutConectado) return {};
    ConsultaPtr q;
    TransacaoPtr tr;
    BD().FB_CriarQueryAUT(q, tr);
    if (!q || !TBDAut::instancia().AbastecimentosPendentesVendedor(*q, QString(), 0)) return {};
    QStringList bicos;
    ListeBicos(bicos, false);
    QStringList codigos;
    for (const QString& linha : std::as_const(bicos)) {
        QStringList c;
        SepareCampos(DelimitadorCampos, linha, c);
        if (TextoToInteiro(c.value(0)) == tanque) codigos << c.value(6).trimmed().toUpper();
    }
    Valor total;
    for (; !q->eof(); q->proximo())
        if (codigos.contains(q->campo(QStringLiteral("BICO")).texto().trimmed().toUpper()))
            total += q->campo(QStringLiteral("VOLUME")).valor();
    return total;
}

QList<int32_t> TanquesDosBicos() {
    QStringList bicos;
    ListeBicos(bicos, false);
    QList<int32_t> tanques;
    for (const QString& linha : std::as_const(bicos)) {
        const int32_t t = TextoToInteiro(ReturnCampo(0, DelimitadorCampos, linha));
        if (t > 0 && !tanques.contains(t)) tanques << t;
    }
    std::sort(tanques.begin(), tanques.end());
    return tanques;
}

MedicaoTanquesExecutando::MedicaoTanquesExecutando()
    : meca(&TfrmTCP_MedicaoTanques::ExecuteMedicaoTanque), pausa(&AguardeMilissegundos) {}

void MedicaoTanquesExecutando::ExecuteMedicoes() {
    EstadoMain& e = frmMain();
    const QChar fe = DelimitadorCampos;
    e.GravarLogNomeado(QStringLiteral("AUTSYSTEM"), QString::fromUtf8("frmMedicaoTanques_Executando.ExecuteMedicoes: INÍCIO"));
    TanquesLidos = 0;
    for (QString& linha : ListaTanques) {
        const int32_t n = TextoToInteiro(linha);
        const QString tq = QString::number(n);
        Status = QString::fromUtf8("Realizando medição do tanque ") + tq + QStringLiteral("...");
        if (mudou) mudou();
        QStringList resposta;
        const int r = meca(n, resposta);
        e.GravarLogNomeado(QStringLiteral("AUTSYSTEM"), QStringLiteral("Resp:=frmTCP_MedicaoTanques.ExecuteMedicaoTanque: TQ ") + tq + QStringLiteral(" = ") +
                       QString::number(r));
        if (r == ResultadoMedidor::Ok) {
            // One reading of the tank: the same record twice is one, two that differ are none.
            resposta.removeDuplicates();
            const QString registro = resposta.size() == 1 ? resposta.first() : resposta.join(QString());
            QStringList campos;
            SepareCampos(fe, registro, campos);
            medidor::LeituraTanque leitura;
            if (resposta.size() == 1 && campos.size() > 5 && medidor::LeiaRegistro(registro, leitura) && leitura.tanque == n) {
                QString volume = leitura.textoVolume;
                if (DescontarPendentes) {
                    e.GravarLogNomeado(QStringLiteral("AUTSYSTEM"), QStringLiteral("DescontarVolumeDosAbastecimentosPendentes: TQ ") + tq + QStringLiteral(" = ") +
                                   QString::number(r));
                    const Valor p = pendentes(n);
                    e.GravarLogNomeado(QStringLiteral("AUTSYSTEM"), QStringLiteral("VolumeAbastecimentosPendentesDoTanque:= TQ ") + tq + QStringLiteral(" = ") +
                                   ValorToTexto3Dec(p));
                    e.GravarLogNomeado(QStringLiteral("AUTSYSTEM"), QStringLiteral("VolumeMedidoPeloModuloAutomacaoTanque:= TQ ") + tq + QStringLiteral(" = ") +
                                   volume);
                    // The pending fuelings are still in the tank's count of sales: added back.
                    volume = ValorToTexto3Dec(leitura.volume + p);
                }
                e.GravarLogNomeado(QStringLiteral("AUTSYSTEM"), QStringLiteral("Total calculado:= TQ ") + tq + QStringLiteral(" = ") + volume);
                LastResp = QString::fromUtf8("Volume disponível no tanque número ") + tq + QStringLiteral(" : ") +
                           ValorToTextoMilhar(0, TextoToValor3Dec(volume)) + QStringLiteral(" Litros.");
                linha = fe + tq + fe + fe + volume + fe;
                ++TanquesLidos;
                if (mudou) mudou();
                if (pausa) pausa(5000);
                continue;
            }
            if (campos.size() > 5) {
                // Another tank's reading, or a volume that is no number, is no measurement of this one.
                e.GravarLogNomeado(QStringLiteral("AUTSYSTEM"),
                                   QString::fromUtf8("Leitura inválida:= TQ ") + tq + QStringLiteral(" = ") + registro.left(120));
                LastResp = QString::fromUtf8("ERRO: Leitura inválida do tanque ") + tq + QLatin1Char('.');
                linha = fe + tq + fe + fe + QStringLiteral("ERRO:") + QString::number(ResultadoMedidor::LeituraInvalida) + fe;
            } else {
                LastResp = QString::fromUtf8("ERRO: FieldCOUNT da resposta inválido.");
                linha = fe + tq + fe + fe + QStringLiteral("ERRO:900") + fe;
            }
        } else {
            LastResp = r == ResultadoMedidor::Falha      ? QStringLiteral("ERRO: TimeOUT de resposta do tanque ") + tq + QLatin1Char('.')
                       : r == ResultadoMedidor::SemConexao ? QString::fromUtf8("ERRO: Sem conexão com o servidor PEMUMedição.")
                       : r == ResultadoMedidor::LeituraInvalida
                           ? QString::fromUtf8("ERRO: Leitura inválida do tanque ") + tq + QLatin1Char('.')
                       : r == ResultadoMedidor::TanqueInvalido
                           ? QString::fromUtf8("ERRO: O tanque ") + tq + QString::fromUtf8(" não cabe no campo de 2 dígitos do medidor.")
                           : QString::fromUtf8("ERRO: Código de erro desconhecido do PEMUMedição.");
            linha = fe + tq + fe + fe + QStringLiteral("ERRO:") + QString::number(r) + fe;
        }
        if (mudou) mudou();
    }
    e.GravarLogNomeado(QStringLiteral("AUTSYSTEM"), QStringLiteral("frmMedicaoTanques_Executando.ExecuteMedicoes: FIM"));
}

bool TfrmMedicaoTanques_Executando::Execute(const QStringList& tanques, QStringList& resultado, bool descontarPendentes) {
    resultado.clear();
    TfrmMedicaoTanques_ExecutandoForm form;
    form.logica().ListaTanques = tanques;
    form.logica().DescontarPendentes = descontarPendentes;
    if (operador().exibaModal(form, QLatin1String(NomeForma)) != QDialog::Accepted) return false;
    resultado = form.logica().ListaTanques;
    return form.logica().TanquesLidos > 0;
}
