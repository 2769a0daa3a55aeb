#include "pumps/tanks/medicao_manual.h"

#include "cash/caixas.h"
#include "cash/fechamento/registros_fechamento.h"
#include "cash/turnos.h"
#include "common/opcoes_retaguarda.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "printers/impfiscal.h"
#include "pumps/tanks/forms/frmmedicaotanques_manual.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/listas_bicos.h"
#include "registry/nozzles/tanques.h"

namespace {

const Valor CapacidadeSemRegistro = Valor::deInteiro(90000);

QString semPontos(QString t) { return t.remove(QLatin1Char('.')).trimmed(); }

}  // namespace

bool MedicaoTanquesManual::SomenteTanquesDosCaixas() {
    const QString chave = QStringLiteral("CFG_SolicitarMedicaoSomenteTanqueRelacinadosBicosCaixas=");
    for (const QString& l : LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")))
        if (l.startsWith(chave, Qt::CaseInsensitive)) return l.mid(chave.size()).trimmed().startsWith('T', Qt::CaseInsensitive);
    return false;
}

QStringList MedicaoTanquesManual::TextosPAF() {
    return {QString::fromUtf8("EXIGÊNCIA DO PAF-ECF DE SEU ESTADO"),
            QString::fromUtf8("Para atendimento a legislação do PAF-ECF de seu estado, informe ao lado o estoque atual de cada "
                              "um dos tanques de combustíveis. "),
            QString::fromUtf8("Tenha muita atenção ao digitá-los. É importante que os valores sejam reais! Eles serão "
                              "armazenados  e estarão disponíveis nos arquivos fiscais."),
            QString::fromUtf8("Em caso de dúvidas, chame o gerente!"),
            QString::fromUtf8("LEGISLAÇÃO (ATO COTEPE/ICMS 9, DE 13 DE MARÇO DE 2013) :")};
}

MedicaoTanquesManual::Abertura MedicaoTanquesManual::Carregue(int32_t numero) {
    Turno = numero;
    ModoPAF = numero == -1 && estadoCupom().RegrasPAF;
    Lista.clear();
    QString bicos;
    if (numero > 0) {
        RegCaixaTotal t;
        if (!LeiaCaixaTotal(numero, t)) {
            MostreMensagem(QString::fromUtf8("Erro ao abrir informações do fechamento de caixa para registro das "
                                             "medições manuais!"));
            return Abertura::Falha;
        }
        bicos = BicosDoTurno(t);
        if (bicos.trimmed().isEmpty()) return Abertura::NadaAMedir;
        RegCaixa caixa;
        if (LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) NomeCaixa = caixa.leia<"DESCRICAO">().trimmed();
        ReturnNomeFuncionario_ByIndex(t.leia<"RESPONSAVEL">(), NomeResponsavel);
        Instrucao = QString::fromUtf8("Informe o volume dos tanques ao final de seu turno.");
    } else {
        Instrucao = QString::fromUtf8("Informe o volume dos tanques ao final do mês.");
    }
    QStringList tanques;
    // Only a shift has nozzles of its own to filter by.
    ListeBicosComFiltro(tanques, false, bicos, numero > 0 && SomenteTanquesDosCaixas());
    if (tanques.isEmpty()) return Abertura::Falha;
    for (const QString& l : std::as_const(tanques)) {
        QStringList c;
        SepareCampos(DelimitadorCampos, l, c);
        const int32_t numeroTanque = TextoToInteiro(c.value(0));
        RegTanque reg;
        if (numeroTanque <= 0 || !ReturnTanque_ByTanqueLMC(numeroTanque, reg)) continue;
        Linha linha;
        linha.tanque = numeroTanque;
        linha.combustivel = c.value(1).trimmed();
        if (ModoPAF)
            linha.combustivel = ValorToTextoMilhar(0, reg.leia<"Estoque">()) + QStringLiteral("L (") + linha.combustivel +
                                QLatin1Char(')');
        linha.capacidade = reg.leia<"Capacidade">() > Valor() ? reg.leia<"Capacidade">() : CapacidadeSemRegistro;
        Lista << linha;
    }
    Selecionada = 0;
    return Lista.isEmpty() ? Abertura::NadaAMedir : Abertura::Mostrar;
}

bool MedicaoTanquesManual::InformeVolume(int linha, const QString& digitos) {
    if (linha < 0 || linha >= Lista.size()) return false;
    Linha& l = Lista[linha];
    if (digitos.trimmed().isEmpty()) {
        l.volume.clear();
    } else {
        const Valor v = TextoToValor(digitos.left(6));
        if (v > l.capacidade) {
            MostreErro(QString::fromUtf8("ATENÇÃO\r\rO volume informado é SUPERIOR a capacidade máxima de "
                                         "armazenamento\rdo tanque (capacidade máxima = ") +
                       ValorToTextoMilhar(0, l.capacidade) +
                       QString::fromUtf8(" L).\r\rVerifique se digitou o volume corretamente!"));
            return false;
        }
        if (v >= Valor::deInteiro(100000) &&
            MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"),
                                  QString::fromUtf8("O volume informado para o tanque ") + QString::number(l.tanque) +
                                      QString::fromUtf8(" está REALMENTE correta?"),
                                  mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
            return false;
        l.volume = ValorToTextoMilhar(0, v);
    }
    Selecionada = linha + 1 < Lista.size() ? linha + 1 : 0;
    return true;
}

bool MedicaoTanquesManual::btnGoClick() {
    for (int i = 0; i < Lista.size(); ++i) {
        const Linha& l = Lista[i];
        if (l.volume.trimmed().isEmpty() || TextoToValor(semPontos(l.volume)) < Valor()) {
            MostreErro(QString::fromUtf8("Informe o volume medido para o tanque ") + QString::number(l.tanque) +
                       QLatin1Char('.'));
            Selecionada = i;
            return false;
        }
    }
    if (MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"), QString::fromUtf8("Confirma o registro dos valores informados?"),
                              mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes)
        return false;
    return ModoPAF ? graveEstoquePAF() : graveTurno();
}

bool MedicaoTanquesManual::graveTurno() {
    const QString arquivo = ArquivoMedicoesTanques();
    const auto falhou = [] {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível gravar as medições dos tanques (W6169162.DAT).\r"
                                     "As medições NÃO foram registradas. Verifique o acesso à pasta do PDV e tente "
                                     "novamente!"));
        return false;
    };
    // The shift's earlier readings withdrawn first, each one checked.
    if (!ExcluaMedicoesTanqueTurno(Turno)) return falhou();
    for (const Linha& l : std::as_const(Lista)) {
        if (l.tanque <= 0) continue;
        RegMedicaoTanque r;
        r.grave<"CodigoCaixa">(Turno);
        r.grave<"Tanque">(l.tanque);
        r.grave<"Medicao">(semPontos(l.volume).left(10));
        if (GraveRegistroOrdenado(arquivo, r, true) != 0) return falhou();
    }
    // Registered means on the disk: a shift's closing and its export stand on them.
    if (!SincronizeArquivoRegistros(arquivo, RegMedicaoTanque::Tamanho)) return falhou();
    return true;
}

bool MedicaoTanquesManual::graveEstoquePAF() {
    const QString arquivo = caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoTanques));
    auto a = abraArquivoRegistros(arquivo, RegTanque::Tamanho);
    const auto falhou = [] {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível gravar o estoque dos tanques (W6169002.DAT).\r"
                                     "O estoque NÃO foi registrado. Verifique o acesso à pasta de dados e tente "
                                     "novamente!"));
        return false;
    };
    if (!a || !a->tomeParaMudanca()) return falhou();
    const int32_t hoje = ReturnDiaSerialHoje();
    LinhasRelatorio.clear();
    for (const Linha& l : std::as_const(Lista)) {
        if (l.tanque <= 0) continue;
        const Valor v = TextoToValor(semPontos(l.volume));
        QString vol = FormateTextoMilhar(ValorToTexto3Dec(v), 3).right(10);
        vol = vol.rightJustified(10, QLatin1Char('0'));
        LinhasRelatorio << AlinheTextoEsquerda(QStringLiteral("#EF:TA=") + IntToStrZeros(2, l.tanque) + QStringLiteral(" VOL=") +
                                                   vol + QLatin1Char(' ') + l.combustivel,
                                               48);
        bool gravou = false;
        RegTanque r;
        for (int64_t i = 0, n = a->quantidade(); i < n && !gravou; ++i) {
            if (!a->posicione(i) || !a->leia(r.dados())) return falhou();
            if (r.leia<"DELETED">() || r.leia<"TanqueLMC">() != l.tanque || !TanqueUtilizavel(r, hoje)) continue;
            r.grave<"Estoque">(v);
            r.grave<"CheckSum">(CalculeCheckSumTanque(r));
            if (!a->posicione(i) || !a->grave(r.dados())) return falhou();
            gravou = true;
        }
    }
    if (!a->sincronize()) return falhou();
    a.reset();
    CarregueTanquesLMC();
    if (!LinhasRelatorio.isEmpty()) {
        LinhasRelatorio.prepend(QString::fromUtf8("ESTOQUE FÍSICO DE COMBUSTÍVEIS"));
        if (imprima) {
            imprima(LinhasRelatorio);
        } else {
            QString mensagem;
            frmMain().MostrarComunicando(true);
            // A printer failure does not undo the stock stored.
            ImpFiscal_ImprimeRelatorioGerencialNomeado(uint16_t(frmMain().PortaECF), QStringLiteral("EST.FIS.ENCER"),
                                                       LinhasRelatorio, 1, mensagem);
            frmMain().MostrarComunicando(false);
        }
    }
    return true;
}

bool TfrmMedicaoTanques_Manual::Execute(int32_t numero) {
    TfrmMedicaoTanques_ManualForm form;
    switch (form.logica().Carregue(numero)) {
    case MedicaoTanquesManual::Abertura::Falha: return false;
    case MedicaoTanquesManual::Abertura::NadaAMedir: return true;
    case MedicaoTanquesManual::Abertura::Mostrar: break;
    }
    form.mostreLista();
    return operador().exibaModal(form, QLatin1String(NomeForma)) == QDialog::Accepted;
}
